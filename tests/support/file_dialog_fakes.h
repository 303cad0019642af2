#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "util/file_dialog.h"

namespace tintora::testing {

// A file dialog that records each request and answers with a preset result: the texts it writes at
// the start of the buffers (left as they are past that, as the platform's dialog does), or a cancel.
class FakeFileDialogs : public FileDialogService {
 public:
  bool show(FileDialogRequest& request) override {
    requests.push_back(request);
    if (nameTooLong) throw nameDoesNotFit(request.file.size() - 1);
    if (!confirm) return false;
    request.file.replace(0, std::min(file.size(), request.file.size()), file, 0, request.file.size());
    request.fileTitle.replace(0, std::min(fileTitle.size(), request.fileTitle.size()), fileTitle, 0,
                              request.fileTitle.size());
    if (chosenType >= 0) request.filterIndex = chosenType;
    return true;
  }
  std::vector<FileDialogRequest> requests;
  bool confirm = true;
  bool nameTooLong = false;  // the user chose a name the buffer has no room for
  std::string file;          // what the dialog writes into the name buffer, NULs included
  std::string fileTitle;     // and into the title buffer
  int chosenType = -1;       // the file type the user picks (from 1); -1 leaves the request's
};

}  // namespace tintora::testing

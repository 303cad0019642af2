#include "util/file_dialog_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include "util/bridge_qt.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

// The NUL-separated pairs as Qt's name filters, "description (patterns)"; Qt reads the patterns from
// the last parentheses, so a description that already ends with them is kept as it is.
QStringList nameFilters(const std::string& filter) {
  QStringList parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t end = std::min(filter.find('\0', start), filter.size());
    if (end == start) break;  // the empty text before the closing NUL ends the list
    parts << qText(filter.substr(start, end - start));
    start = end + 1;
  }
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
    const QString ending = "(" + patterns + ")";
    filters << (parts[i].trimmed().endsWith(ending) ? parts[i] : parts[i] + " " + ending);
  }
  return filters;
}

// The dialog, with the questions the common dialog asks before it closes, so that the user may go on
// to pick another name.
class CommonFileDialog : public QFileDialog {
 public:
  CommonFileDialog(QWidget* owner, int32_t flags) : QFileDialog(owner), flags_(flags) {}

  void accept() override {
    bool proceed = true;
    runGuarded([&] { proceed = confirmMissingName(); });
    if (proceed) QFileDialog::accept();
  }

 private:
  bool confirmMissingName() {
    const QStringList files = selectedFiles();
    if (files.size() != 1) return true;
    const QFileInfo info(files.front());
    if (info.exists()) return true;
    const QString name = QDir::toNativeSeparators(files.front());
    if (flags_ & ofn::kCreatePrompt) {
      QMessageBox question(QMessageBox::Question, windowTitle(),
                           name + "\nThis file does not exist.\nDo you want to create it?",
                           QMessageBox::Yes | QMessageBox::No, this);
      question.setObjectName("createPrompt");
      return question.exec() == QMessageBox::Yes;
    }
    if (flags_ & ofn::kFileMustExist) {
      QMessageBox warning(QMessageBox::Warning, windowTitle(),
                          name + "\nFile not found.\nCheck the file name and try again.", QMessageBox::Ok, this);
      warning.setObjectName("fileNotFound");
      warning.exec();
      return false;
    }
    return true;
  }

  int32_t flags_;
};

// Puts text at the start of a fixed-size buffer, NUL-filled after it; false when it does not fit
// with its ending NUL, as the platform's dialog fails when its buffer is too small.
bool fillBuffer(std::string& buffer, const std::string& text) {
  if (text.size() + 1 > buffer.size()) return false;
  std::string filled = text;
  filled.resize(buffer.size(), '\0');
  buffer = std::move(filled);
  return true;
}

}  // namespace

bool QtFileDialogService::show(FileDialogRequest& request) {
  // A native owner is taken as the program's window of that handle, if it is one of ours.
  QWidget* owner = request.owner.widget();
  if (!owner && request.owner.native().handle)
    owner = QWidget::find(reinterpret_cast<WId>(request.owner.native().handle));
  CommonFileDialog dialog(owner, request.flags);
  dialog.setObjectName("CFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & ofn::kOverwritePrompt));
  dialog.setAcceptMode(request.openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  const bool multiple = request.openDialog && (request.flags & ofn::kAllowMultiSelect);
  const bool mustExist =
      request.openDialog && (request.flags & ofn::kFileMustExist) && !(request.flags & ofn::kCreatePrompt);
  dialog.setFileMode(multiple    ? QFileDialog::ExistingFiles
                     : mustExist ? QFileDialog::ExistingFile
                                 : QFileDialog::AnyFile);
  if (!request.title.empty()) dialog.setWindowTitle(qText(request.title));
  if (!request.initialDir.empty()) dialog.setDirectory(qText(request.initialDir));
  const QStringList filters = nameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex - 1 : 0;
    dialog.selectNameFilter(filters[index]);
  }
  dialog.setDefaultSuffix(qText(request.defaultExt));
  // As the system dialog does, a name typed without an extension takes the chosen type's.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
    const QRegularExpressionMatch match = QRegularExpression("\\*\\.(\\w+)").match(filter);
    dialog.setDefaultSuffix(match.hasMatch() ? match.captured(1) : qText(request.defaultExt));
  });
  const std::string proposed = request.file.substr(0, request.file.find('\0'));
  if (!proposed.empty()) dialog.selectFile(qText(proposed));

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  std::string chosen = stdText(QDir::toNativeSeparators(files.front()));
  if (files.size() > 1) {
    // folder NUL name NUL name ... NUL NUL
    chosen = stdText(QDir::toNativeSeparators(QFileInfo(files.front()).absolutePath()));
    for (const QString& file : files) chosen += '\0' + stdText(QFileInfo(file).fileName());
    chosen += '\0';
  }
  if (!fillBuffer(request.file, chosen)) throw nameDoesNotFit(request.file.empty() ? 0 : request.file.size() - 1);
  if (!filters.isEmpty()) request.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  std::string title = stdText(QFileInfo(files.front()).fileName());
  if (title.size() >= request.fileTitle.size())
    title.resize(request.fileTitle.empty() ? 0 : request.fileTitle.size() - 1);
  fillBuffer(request.fileTitle, title);
  return true;
}

}  // namespace tintora

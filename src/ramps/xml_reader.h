#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tintora {

// A small, strict XML reader for style files: elements, attributes, comments, processing
// instructions, CDATA and a DOCTYPE without an internal subset (so no entity of the file's own can
// expand); text is skipped. The five predefined entities and character references are decoded in
// attribute values. Nesting deeper than 64 elements is refused.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;
  std::size_t line = 0;  // where its start tag begins, from 1

  // The attribute's value, or null when the element has none of that name.
  const std::string* attribute(std::string_view attributeName) const;
};

// The document's root element. Throws RampReadError with the line of the first fault.
XmlElement parseXml(std::string_view bytes);

}  // namespace tintora

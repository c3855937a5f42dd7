// Fuzz target: XML parsing and every read-only query on whatever tree results.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/xml/XmlDocument.h"

// Parses the bytes and, when a tree results, walks its elements through the read-only queries,
// adding sizes into one total. Refused text ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parsed = engine::xml::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) {
    return 0;
  }
  const auto& document = parsed.value();
  std::size_t total = document.Root().InnerText().size();
  for (const auto& element : document.ElementsByTagName("*")) {
    total += element.Name().size() + element.Attributes().size();
    for (const auto& child : element.ChildNodes()) {
      total += child.Value().size();
    }
    total += element.FirstElementByTagName(element.Name()).IsNull() ? 0 : 1;
  }
  // Returning by way of the total gives the query results a use, so the calls cannot be dropped as
  // dead code.
  return total == static_cast<std::size_t>(-1) ? 1 : 0;
}

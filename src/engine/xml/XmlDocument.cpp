// XML documents on pugixml; tree walks are iterative so that deep nesting cannot exhaust the stack.
#include "engine/xml/XmlDocument.h"

#include <pugixml.hpp>
#include <string>

namespace engine::xml {
namespace {

// Fragment mode keeps text at the top level so that Parse can refuse it rather than drop it silently.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_fragment;

// Rebuilds pugixml's non-owning handle from the raw pointer an XmlNode stores. A null pointer
// gives an empty handle, whose queries return empty results, so most methods can call through it
// without a null check.
pugi::xml_node Wrap(pugi::xml_node_struct* node) {
  return pugi::xml_node(node);
}

// Next node of a pre-order walk of the subtree under `top`, or an empty node at its end.
pugi::xml_node NextInSubtree(pugi::xml_node node, pugi::xml_node top) {
  if (pugi::xml_node child = node.first_child()) {
    return child;
  }
  // Climbs until an ancestor has a next sibling. The test against `top` comes before the sibling
  // lookup, otherwise the walk would run on into the nodes after the subtree. With
  // <a><b><c/></b><d/></a> and `top` at a, c has no sibling, so the climb reaches b and returns d;
  // after d it reaches a and ends.
  while (node && node != top) {
    if (pugi::xml_node sibling = node.next_sibling()) {
      return sibling;
    }
    node = node.parent();
  }
  return {};
}

bool IsTextual(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Line and column (both from 1) of a byte offset, for error messages.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

NodeKind XmlNode::Kind() const {
  // A null node has a type of its own in pugixml and lands in the default case, so it reads as
  // Document; IsNull tells the two apart.
  switch (Wrap(node_).type()) {
    case pugi::node_element:
      return NodeKind::Element;
    case pugi::node_cdata:
      return NodeKind::CData;
    case pugi::node_pcdata:
      return NodeKind::Text;
    default:
      return NodeKind::Document;
  }
}

std::string_view XmlNode::Name() const {
  // The view points into the document's own memory and holds only while some XmlNode or
  // XmlDocument still shares that document. The same goes for Value and the attribute views.
  return IsElement() ? std::string_view(Wrap(node_).name()) : "";
}

std::string_view XmlNode::Value() const {
  const pugi::xml_node node = Wrap(node_);
  return node && IsTextual(node) ? std::string_view(node.value()) : "";
}

std::string XmlNode::InnerText() const {
  std::string out;
  const pugi::xml_node top = Wrap(node_);
  if (!top) {
    return out;
  }
  // A text node has no children, so the walk below would find nothing; its own value is the
  // answer.
  if (IsTextual(top)) {
    return top.value();
  }
  for (pugi::xml_node node = top.first_child(); node; node = NextInSubtree(node, top)) {
    if (IsTextual(node)) {
      out += node.value();
    }
  }
  return out;
}

std::optional<std::string_view> XmlNode::Attribute(std::string_view name) const {
  // The first match wins. An attribute that is present but empty gives an empty view, a missing
  // one nullopt.
  for (pugi::xml_attribute attribute : Wrap(node_).attributes()) {
    if (name == attribute.name()) {
      return std::string_view(attribute.value());
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> XmlNode::Attributes() const {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  for (pugi::xml_attribute attribute : Wrap(node_).attributes()) {
    out.emplace_back(attribute.name(), attribute.value());
  }
  return out;
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node child : Wrap(node_).children()) {
    // Passing on `document_` gives each handle its share of the ownership, so a child stays valid
    // after this node is gone.
    out.push_back(XmlNode(document_, child.internal_object()));
  }
  return out;
}

std::vector<XmlNode> XmlNode::ChildElements() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node child : Wrap(node_).children()) {
    if (child.type() == pugi::node_element) {
      out.push_back(XmlNode(document_, child.internal_object()));
    }
  }
  return out;
}

XmlNode XmlNode::Parent() const {
  const pugi::xml_node parent = Wrap(node_).parent();
  return parent ? XmlNode(document_, parent.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlNode::ElementsByTagName(std::string_view name) const {
  std::vector<XmlNode> out;
  const pugi::xml_node top = Wrap(node_);
  if (!top) {
    return out;
  }
  const bool any = name == "*";
  // Starting at the first child leaves `top` itself out, and a childless node ends the loop at
  // once.
  for (pugi::xml_node node = top.first_child(); node; node = NextInSubtree(node, top)) {
    if (node.type() == pugi::node_element && (any || name == node.name())) {
      out.push_back(XmlNode(document_, node.internal_object()));
    }
  }
  return out;
}

XmlNode XmlNode::FirstElementByTagName(std::string_view name) const {
  const pugi::xml_node top = Wrap(node_);
  if (!top) {
    return {};
  }
  const bool any = name == "*";
  // The same walk and test as ElementsByTagName, but it stops at the first match and builds no
  // list.
  for (pugi::xml_node node = top.first_child(); node; node = NextInSubtree(node, top)) {
    if (node.type() == pugi::node_element && (any || name == node.name())) {
      return XmlNode(document_, node.internal_object());
    }
  }
  return {};
}

core::Result<XmlDocument> XmlDocument::Parse(std::string_view text) {
  if (text.size() > kMaxBytes) {
    return core::Fail("XML: document of " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                      std::to_string(kMaxBytes));
  }
  std::size_t skipped = 0;
  if (text.starts_with("\xEF\xBB\xBF")) {
    skipped = 3;
  }
  // Offsets in parse errors count from `body`, so the position is worked out on it too and a
  // byte-order mark does not shift the column.
  const std::string_view body = text.substr(skipped);
  // load_buffer parses a copy of the bytes, so the caller's text may go away once Parse returns.
  auto document = std::make_shared<pugi::xml_document>();
  const pugi::xml_parse_result result =
      document->load_buffer(body.data(), body.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    const std::size_t offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    if (result.status == pugi::status_no_document_element) {
      return core::Fail("XML: the document has no root element");
    }
    const auto [line, column] = LineAndColumn(body, offset);
    return core::Fail("XML: " + std::string(result.description()) + " at line " + std::to_string(line) + ", column " +
                      std::to_string(column));
  }
  // Fragment mode accepts any number of top-level elements, so the single root is enforced here:
  // "<a/><b/>" loads without error and is refused with a count of 2. Whitespace around the root
  // yields no text node under the default options and passes.
  std::size_t elements = 0;
  for (pugi::xml_node child : document->children()) {
    if (child.type() == pugi::node_element) {
      ++elements;
    } else if (IsTextual(child)) {
      return core::Fail("XML: text outside the root element");
    }
  }
  if (elements == 0) {
    return core::Fail("XML: the document has no root element");
  }
  if (elements > 1) {
    return core::Fail("XML: the document has more than one root element");
  }
  return XmlDocument(std::move(document));
}

XmlNode XmlDocument::DocumentNode() const {
  return XmlNode(document_, document_->internal_object());
}

XmlNode XmlDocument::Root() const {
  return XmlNode(document_, document_->document_element().internal_object());
}

}  // namespace engine::xml

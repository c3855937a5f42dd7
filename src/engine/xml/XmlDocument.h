// A parsed XML document and read-only node handles: tag lookup anywhere, inner text, attributes, child order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Result.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine::xml {

enum class NodeKind { Document, Element, Text, CData };

// A node of a parsed document. It keeps the document alive, so it may outlive the `XmlDocument` it came from.
// A default-constructed (null) node answers every query with nothing.
class XmlNode {
 public:
  XmlNode() = default;

  bool IsNull() const { return node_ == nullptr; }
  explicit operator bool() const { return node_ != nullptr; }

  NodeKind Kind() const;
  bool IsElement() const { return node_ != nullptr && Kind() == NodeKind::Element; }
  // The tag name of an element; empty for other nodes.
  std::string_view Name() const;
  // The own text of a text or CDATA node; empty for other nodes.
  std::string_view Value() const;
  // The text of every text and CDATA node below this one, in document order, entities decoded.
  std::string InnerText() const;

  std::optional<std::string_view> Attribute(std::string_view name) const;
  std::vector<std::pair<std::string_view, std::string_view>> Attributes() const;

  // Every child in document order: elements, text and CDATA (comments, declarations and whitespace-only text
  // between elements are not part of the tree).
  std::vector<XmlNode> ChildNodes() const;
  std::vector<XmlNode> ChildElements() const;
  XmlNode Parent() const;

  // Every element below this node whose tag name is `name`, in document order, whatever its depth ("*" matches
  // every element). The node itself is not included.
  std::vector<XmlNode> ElementsByTagName(std::string_view name) const;
  // The first of ElementsByTagName(name), or a null node.
  XmlNode FirstElementByTagName(std::string_view name) const;

  bool operator==(const XmlNode& other) const { return node_ == other.node_; }

 private:
  friend class XmlDocument;
  XmlNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const pugi::xml_document> document_;
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  // Parses UTF-8 text (a leading byte-order mark is skipped). Fails with the reason and line:column for
  // malformed text, for text without a root element, and for text beyond `kMaxBytes`. No external entity
  // or DTD is ever loaded: only the five predefined entities and character references are decoded.
  static core::Result<XmlDocument> Parse(std::string_view text);

  static constexpr std::size_t kMaxBytes = 64u << 20;

  // The document node (parent of the root element).
  XmlNode DocumentNode() const;
  // The root element.
  XmlNode Root() const;
  std::vector<XmlNode> ElementsByTagName(std::string_view name) const { return DocumentNode().ElementsByTagName(name); }
  XmlNode FirstElementByTagName(std::string_view name) const { return DocumentNode().FirstElementByTagName(name); }

 private:
  explicit XmlDocument(std::shared_ptr<const pugi::xml_document> document) : document_(std::move(document)) {}
  std::shared_ptr<const pugi::xml_document> document_;
};

}  // namespace engine::xml

// XML parsing: the gateway reply shapes (tags anywhere, inner text, child order) and malformed input.
#include <gtest/gtest.h>

#include <string>

#include "engine/xml/XmlDocument.h"

namespace engine::xml {
namespace {

// Shaped like a server-list reply: repeated elements at different depths, children read in order.
constexpr const char* kServerList = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- gateway reply -->
<Root>
  <Version>1.2.3</Version>
  <Servers>
    <Server><Server_IP>127.0.0.1</Server_IP><Server_Port>9000,9001</Server_Port><Server_Name>&#x4E00;&amp;B</Server_Name></Server>
    <Group><Server><Server_IP>10.0.0.2</Server_IP><Server_Name><![CDATA[<raw>]]></Server_Name></Server></Group>
  </Servers>
  <Cs>first|1|0|2|3<Cs>nested</Cs></Cs>
  <Notice lang="zh" kind='a&lt;b'>  Hello <b>big</b> world  </Notice>
</Root>)";

// Feeds small XML texts to the parser and checks the node handles that come back. Most lookups run
// over one shared reply text, which ParseOrDie turns into a document. If that text is refused, the
// failure is recorded and a lone empty element stands in, so the calling test carries on and its
// lookups find nothing. The remaining tests parse their own texts, since they check errors, a
// handle's lifetime or extreme depth.
XmlDocument ParseOrDie(std::string_view text) {
  auto parsed = XmlDocument::Parse(text);
  if (!parsed.ok()) {
    ADD_FAILURE() << parsed.error();
    return XmlDocument::Parse("<empty/>").value();
  }
  return std::move(parsed).value();
}

TEST(XmlDocument, FindsElementsByTagNameAtAnyDepthInDocumentOrder) {
  const XmlDocument document = ParseOrDie(kServerList);
  const auto servers = document.ElementsByTagName("Server");
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].FirstElementByTagName("Server_IP").InnerText(), "127.0.0.1");
  EXPECT_EQ(servers[1].FirstElementByTagName("Server_IP").InnerText(), "10.0.0.2");
  // An element containing one of the same name: both are found, outer first.
  const auto cs = document.ElementsByTagName("Cs");
  ASSERT_EQ(cs.size(), 2u);
  // Text of all descendants is joined in document order with no separator, so "2|3" runs straight
  // into "nested".
  EXPECT_EQ(cs[0].InnerText(), "first|1|0|2|3nested");
  EXPECT_EQ(cs[1].InnerText(), "nested");
  EXPECT_EQ(document.FirstElementByTagName("Version").InnerText(), "1.2.3");
  EXPECT_EQ(document.ElementsByTagName("Root").size(), 1u);         // the root element itself counts from the document
  EXPECT_EQ(document.Root().ElementsByTagName("Root").size(), 0u);  // but not from itself
  EXPECT_TRUE(document.FirstElementByTagName("Maintain").IsNull());
  EXPECT_TRUE(document.ElementsByTagName("Maintain").empty());
  EXPECT_TRUE(document.ElementsByTagName("server").empty());  // names are case-sensitive
  // The star matches elements only: 3 for Root, Version and Servers, 4 for the first Server, 4 for
  // Group and its Server, 2 for Cs and 2 for Notice with its b make 15. Adding an element to the
  // shared text changes this count.
  EXPECT_EQ(document.ElementsByTagName("*").size(), 15u);
}

TEST(XmlDocument, ChildNodesInOrderWithTextAndCData) {
  const XmlDocument document = ParseOrDie(kServerList);
  const auto server = document.FirstElementByTagName("Server");
  const auto children = server.ChildNodes();
  // This Server is written on one line with nothing between its children, so the 3 does not depend
  // on how whitespace between elements is treated.
  ASSERT_EQ(children.size(), 3u);
  const char* names[] = {"Server_IP", "Server_Port", "Server_Name"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i].Kind(), NodeKind::Element);
    EXPECT_EQ(children[i].Name(), names[i]);
  }
  EXPECT_EQ(children[2].InnerText(), "\xe4\xb8\x80&B");  // character reference and entity decoded

  // Index 1 is the name inside Group; the first Server_Name belongs to the other server.
  const auto cdata = document.ElementsByTagName("Server_Name")[1].ChildNodes();
  ASSERT_EQ(cdata.size(), 1u);
  EXPECT_EQ(cdata[0].Kind(), NodeKind::CData);
  EXPECT_EQ(cdata[0].Value(), "<raw>");
  EXPECT_EQ(cdata[0].InnerText(), "<raw>");

  const auto cs = document.FirstElementByTagName("Cs").ChildNodes();
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(cs[0].Kind(), NodeKind::Text);
  EXPECT_EQ(cs[0].Value(), "first|1|0|2|3");
  EXPECT_EQ(cs[0].Name(), "");
  EXPECT_EQ(cs[1].Name(), "Cs");
  EXPECT_EQ(document.FirstElementByTagName("Cs").ChildElements().size(), 1u);
  // The two handles come from separate lookups, so equality has to mean the same node in the tree.
  EXPECT_EQ(cs[1].Parent(), document.FirstElementByTagName("Cs"));
}

TEST(XmlDocument, InnerTextKeepsSpacesAndConcatenatesDescendants) {
  const XmlDocument document = ParseOrDie(kServerList);
  const auto notice = document.FirstElementByTagName("Notice");
  EXPECT_EQ(notice.InnerText(), "  Hello big world  ");
  EXPECT_EQ(notice.Attribute("lang").value_or("?"), "zh");
  // The value is written in single quotes and holds an escaped "<"; the "?" fallback turns a
  // missing attribute into a plain mismatch.
  EXPECT_EQ(notice.Attribute("kind").value_or("?"), "a<b");
  EXPECT_FALSE(notice.Attribute("missing").has_value());
  const auto attributes = notice.Attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].first, "lang");
  EXPECT_EQ(attributes[1].first, "kind");
}

TEST(XmlDocument, SkipsByteOrderMarkAndKeepsNodesAfterTheDocumentIsGone) {
  // Declared outside the block so that it outlives the parse result. The node must keep the tree
  // alive, and its parent as well.
  XmlNode value;
  {
    auto parsed = XmlDocument::Parse("\xEF\xBB\xBF<a><faild>x</faild></a>");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    value = parsed.value().FirstElementByTagName("faild");
  }
  EXPECT_EQ(value.InnerText(), "x");
  EXPECT_EQ(value.Parent().Name(), "a");
}

TEST(XmlDocument, NullNodesAnswerWithNothing) {
  // A failed lookup gives the same null node, which is what allows lookups to be chained without a
  // check at each step.
  const XmlNode none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.Name(), "");
  EXPECT_EQ(none.InnerText(), "");
  EXPECT_TRUE(none.ChildNodes().empty());
  EXPECT_TRUE(none.ElementsByTagName("*").empty());
  EXPECT_TRUE(none.FirstElementByTagName("a").IsNull());
  EXPECT_FALSE(none.Attribute("a").has_value());
  EXPECT_TRUE(none.Parent().IsNull());
}

TEST(XmlDocument, MalformedTextFailsWithPosition) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"", "no root element"},
      {"faild", "outside the root"},  // the gateway's failure text is not a document
      {"   <!-- only a comment -->", "no root element"},
      {"<a><b></a>", "line 1"},
      {"<a>\n<b>\n</c></a>", "line 3"},
      {"<a x=1/>", "XML:"},
      {"<a>x</a>x", "outside the root"},
      {"<a></a><b></b>", "XML:"},
      {"<a", "XML:"},
  };
  for (const auto& c : cases) {
    auto parsed = XmlDocument::Parse(c.text);
    // Stops at the first text that parses, because the next check reads an error that only a
    // failed result has.
    ASSERT_FALSE(parsed.ok()) << '"' << c.text << '"';
    EXPECT_NE(parsed.error().find(c.fragment), std::string::npos) << parsed.error();
  }
}

TEST(XmlDocument, NoEntityExpansionFromDoctype) {
  // A document type with an external entity must not read the file; the entity reference stays undecoded.
  auto parsed = XmlDocument::Parse("<!DOCTYPE a [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><a>&secret;</a>");
  // Refusing the document type outright also passes; only an accepted document has its text
  // searched for the account entry.
  if (parsed.ok()) {
    EXPECT_EQ(parsed.value().Root().InnerText().find("root:"), std::string::npos);
  }
}

TEST(XmlDocument, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  // One call frame per level would overflow: even 50 bytes a frame comes to 10 MB at this depth.
  // Parsing, collecting the text, searching by name and freeing the tree all meet the full depth
  // here.
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) text += "<d>";
  text += "deep";
  for (int i = 0; i < depth; ++i) text += "</d>";
  auto parsed = XmlDocument::Parse(text);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value().Root().InnerText(), "deep");
  EXPECT_EQ(parsed.value().ElementsByTagName("d").size(), static_cast<std::size_t>(depth));
}

}  // namespace
}  // namespace engine::xml

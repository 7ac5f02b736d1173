/*
 * Pins how Credits::Parse reads an SVG's metadata block into a Credit and how Credits::Line turns
 * a Credit into one line of text. Parse leaves a field empty, with no error, when it does not find
 * it, and Line then writes fallback words in its place.
 */
#include <gtest/gtest.h>

#include "tools/lineart/Credits.h"

namespace tools::lineart {
namespace {

// The title is broken over two lines and holds an entity, so it must come out with single spaces
// and a plain "&". Two agents also carry a dc:title, which must not be taken for the work's own.
const char* kSvg = R"(<svg><metadata><rdf:RDF><cc:Work rdf:about="">
  <dc:title>Happy
     turtle &amp; friend</dc:title>
  <dc:publisher><cc:Agent><dc:title>Open Clip Art Library</dc:title></cc:Agent></dc:publisher>
  <dc:creator><cc:Agent><dc:title>Jo Painter</dc:title></cc:Agent></dc:creator>
  <cc:license rdf:resource="http://web.resource.org/cc/PublicDomain"/>
</cc:Work></rdf:RDF></metadata><path d="M0 0"/></svg>)";

TEST(Credits, ReadsTitleCreatorAndLicence) {
    const Credit c = Credits::Parse(kSvg);
    EXPECT_EQ(c.title, "Happy turtle & friend");
    EXPECT_EQ(c.creator, "Jo Painter");
    EXPECT_TRUE(c.publicDomain);
}

TEST(Credits, MissingMetadataLeavesFieldsEmpty) {
    const Credit none = Credits::Parse("<svg><path d='M0 0'/></svg>");
    EXPECT_TRUE(none.title.empty());
    EXPECT_TRUE(none.creator.empty());
    EXPECT_FALSE(none.publicDomain);
    // A title only inside an agent is not the work's title.
    const Credit agentOnly = Credits::Parse(
        "<svg><metadata><cc:Work><dc:publisher><cc:Agent><dc:title>Library</dc:title>"
        "</cc:Agent></dc:publisher></cc:Work></metadata></svg>");
    EXPECT_TRUE(agentOnly.title.empty());
    EXPECT_TRUE(agentOnly.creator.empty());
    // An unterminated metadata block is read to the end of the text without overrunning.
    const Credit cut = Credits::Parse("<svg><metadata><cc:Work><dc:title>Cut");
    // The title has no closing tag, so it does not count as found.
    EXPECT_TRUE(cut.title.empty());
}

TEST(Credits, LineNamesThePageTheAuthorAndTheSource) {
    // The source under openclipart/svg is shortened to the part after that directory; the path in
    // the second check stays whole.
    EXPECT_EQ(Credits::Line("Animals/turtle", "/usr/share/openclipart/svg/animals/turtle.svg",
                            Credits::Parse(kSvg)),
              "Animals/turtle: \"Happy turtle & friend\" by Jo Painter (public domain), from "
              "animals/turtle.svg");
    EXPECT_EQ(Credits::Line("Yummy/pie", "/elsewhere/pie.svg", Credit{}),
              "Yummy/pie: untitled by an unnamed author (Open Clip Art Library), from "
              "/elsewhere/pie.svg");
}

}  // namespace
}  // namespace tools::lineart

/*
 * Checks how links in text are found and which addresses may be opened. An address has to pass the
 * web address check before an opener program is started with it, and the desktop browser adds the
 * condition that a window is shown. Parsing is separate from that check: a link is returned with
 * whatever address its tag holds, and refusal comes only on opening.
 */
#include <gtest/gtest.h>

#include "platform/services/Browser.h"
#include "platform/services/OpenHyperLink.h"

namespace spades {
namespace {

TEST(OpenHyperLink, OnlyPlainWebAddressesAreSafe) {
    const std::string longPath = "https://example.com/" + std::string(3000, 'a');
    const std::string longest =
        "https://example.com/" + std::string(kMaxAddressLength - 20, 'a');  // exactly the limit
    struct Case {
        std::string address;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/path?q=1&r=2#part", true},
        {"HTTPS://EXAMPLE.COM", true},  // schemes and hosts ignore case
        {"https://example.com:8443/a", true},
        {"http://127.0.0.1/", true},
        {"http://[::1]:8080/", true},
        {longest, true},
        {longest + "a", false},
        {longPath, false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"https://", false},
        {"https:///path", false},
        {"https:/example.com", false},
        {"//example.com", false},
        {"https://a b", false},
        {" https://example.com", false},
        {"http://x\n", false},
        {"http://x\tcalc", false},
        {std::string("http://x\0y", 10), false},
        {"https://exa\x7fmple.com", false},
        {"https://ex\xc3\xa4mple.com", false},  // non-ASCII host
        {"https://user@example.com", false},
        {"https://example.com@evil.example", false},
        {"https://example.com:http/", false},
        {"https://example.com:", false},
        {"https://-flag.example", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeWebAddress(c.address), c.safe) << '"' << c.address.substr(0, 60) << '"';
}

TEST(OpenHyperLink, LinksAreFoundWithTheirLabelRanges) {
    struct Case {
        const char* text;
        std::vector<TextLink> links;
    };
    // Ranges are half-open and count the text without its link tags: "Read our " is 9 characters
    // and "Terms" 5, giving 9 to 14. Other tags do count, so the coloured "go" spans 11 + 2 + 8 =
    // 21.
    const std::vector<Case> cases = {
        {"", {}},
        {"no links here", {}},
        {"Read our <link=https://example.com/terms>Terms</link> first",
         {{"Terms", "https://example.com/terms", 9, 14}}},
        // The second range counts without the first link's tags: "A and BB".
        {"<link=a>A</link> and <link=\"https://b.example\">BB</link>",
         {{"A", "a", 0, 1}, {"BB", "https://b.example", 6, 8}}},
        {"<link=u></link>x", {{"", "u", 0, 0}}},
        {"<link=u><color=red>go</color></link>", {{"<color=red>go</color>", "u", 0, 21}}},
        {"see <link=u>here", {}},         // never closed
        {"see <link=u here</link>", {}},  // the only ">" is the closing tag's
        {"a <link=u>b</link> c <link=v>d", {{"b", "u", 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLinks(c.text), c.links);
    }
}

TEST(OpenHyperLink, OpenRefusesUnsafeAddressesAndReportsSpawnFailures) {
    // /bin/true stands in for the browser opener.
    EXPECT_FALSE(OpenAddress("javascript:alert(1)", "/bin/true"));
    EXPECT_FALSE(OpenAddress("https://a b", "/bin/true"));
    // True means that the opener was started, while an opener that doesn't exist gives false.
    EXPECT_TRUE(OpenAddress("https://example.com", "/bin/true"));
    EXPECT_FALSE(OpenAddress("https://example.com", "/nonexistent/spades-opener"));
}

// Offscreen, in tests and on CI nobody would see the page: the opener is not started.
TEST(OpenHyperLink, TheDesktopBrowserStartsItsOpenerOnlyOnceAWindowShows) {
    DesktopBrowser browser;
    browser.opener = "/bin/true";
    EXPECT_FALSE(browser.Open("https://example.com"));
    browser.windowShown = true;
    EXPECT_TRUE(browser.Open("https://example.com"));
    // A shown window doesn't lift the address check.
    EXPECT_FALSE(browser.Open("javascript:alert(1)"));
}

}  // namespace
}  // namespace spades

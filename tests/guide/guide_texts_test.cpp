// The operator's guide quotes in «» exactly the texts the program shows, and explains every
// message and error text the program holds. It is read as the operator reads it: guide.html, as
// pandoc made it from docs/guide/guide.md, as a browser shows it, so that what pandoc changes
// on the way (quotes made "smart") fails here too. The program's texts are taken from its own
// tables, so a text changed in the code fails here until the guide follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "commands/enquiry_state.h"
#include "commands/error_box.h"
#include "commands/messages.h"
#include "form/app_title.h"
#include "form/enquiry_form.h"
#include "form/form_table.h"
#include "records/file_error.h"
#include "trip/time_text.h"
#include "trip/utf8.h"

namespace {

using TextSet = std::set<std::string>;

std::string readGuideHtml() {
    std::ifstream in(BUSDESK_GUIDE_HTML, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << BUSDESK_GUIDE_HTML;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The character a reference such as "&amp;" or "&#8217;" stands for; the reference itself when
// it is none of those pandoc writes.
std::string referenced(const std::string& name) {
    static const std::map<std::string, std::string> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00a0"}};
    if (const auto found = named.find(name); found != named.end()) {
        return found->second;
    }
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        std::string out;
        busdesk::appendUtf8(out, static_cast<char32_t>(
                                     std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10)));
        return out;
    }
    return "&" + name + ";";
}

// The text a browser shows of `html` (a part of the page, or all of it): what stands between
// its tags, with its character references resolved; the page's head, styles and scripts are
// not shown. Line breaks are kept as they are; normal() makes every run of them one space.
std::string shownText(const std::string& html) {
    const std::size_t body = html.find("<body");
    std::string out;
    for (std::size_t at = body == std::string::npos ? 0 : body; at < html.size();) {
        if (html[at] == '<') {
            for (const char* hidden : {"style", "script"}) {
                if (html.compare(at + 1, std::strlen(hidden), hidden) == 0) {
                    at = html.find(std::string("</") + hidden, at);
                    break;
                }
            }
            at = at == std::string::npos ? at : html.find('>', at);
            at = at == std::string::npos ? html.size() : at + 1;
        } else if (html[at] == '&' && html.find(';', at) != std::string::npos) {
            const std::size_t end = html.find(';', at);
            out += referenced(html.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            out += html[at++];
        }
    }
    return out;
}

// The page's table of contents, as shown.
std::string contentsText(const std::string& html) {
    const std::size_t start = html.find("<nav id=\"TOC\"");
    EXPECT_NE(start, std::string::npos) << "guide.html has no table of contents";
    if (start == std::string::npos) {
        return {};
    }
    return shownText(html.substr(start, html.find("</nav>", start) - start));
}

// A text as the guide quotes it: a line break inside the quote stands for one space, and the
// trailing spaces of a caption ("Тип автобуса - - - ... - ") are not told apart.
std::string normal(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            space = true;
            continue;
        }
        if (space && !out.empty()) {
            out += ' ';
        }
        space = false;
        out += c;
    }
    return out;
}

// Every text quoted in «» in `guide`, the text as shown.
TextSet quotedIn(const std::string& guide) {
    const std::string open = "«";
    const std::string close = "»";
    TextSet quoted;
    for (std::size_t at = guide.find(open); at != std::string::npos; at = guide.find(open, at)) {
        at += open.size();
        const std::size_t end = guide.find(close, at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a « without its »: " << guide.substr(at, 60);
            break;
        }
        quoted.insert(normal(guide.substr(at, end - at)));
        at = end + close.size();
    }
    return quoted;
}

// "I/O error 1005" for a code without a text of its own reads "I/O error N".
std::string withCodeAsN(std::string text, int code) {
    const std::string number = std::to_string(code);
    const std::size_t at = text.rfind(number);
    if (at != std::string::npos) {
        text.replace(at, number.size(), "N");
    }
    return text;
}

// What the message box, the list and the error box can show, as they show it.
TextSet programMessages() {
    TextSet texts;
    for (const char* message : busdesk::message::kAll) {
        texts.insert(normal(message));
    }
    // Every code a file operation can fail with: the table's own texts, and the one text of
    // every other code, with its number as N.
    for (int code = 0; code <= 2 * busdesk::file_code::kSystemErrorBase; ++code) {
        texts.insert(withCodeAsN(busdesk::errorBoxText(busdesk::fileErrorText(code)), code));
    }
    // The conversion error, with its part as "…" (0x85 in Windows-1251).
    texts.insert(busdesk::errorBoxText(busdesk::ConversionError("\x85").what()));
    return texts;
}

// Every caption, panel, title and filter the window shows, as it shows them.
TextSet windowCaptions() {
    namespace form = busdesk::form;
    TextSet texts;
    auto add = [&texts](std::string_view text) {
        std::string shown;
        for (char c : text) {
            if (c != '&') {  // "&Close" shows as "Close", its C underlined
                shown += c;
            }
        }
        if (normal(shown).find_first_not_of('_') != std::string::npos) {  // not a rule of _
            texts.insert(normal(shown));
        }
    };
    for (const form::Control& control : form::controls()) {
        if (control.kind != form::Kind::Edit) {  // an edit's designer text is never seen
            add(control.caption);
        }
    }
    add(form::kCaption);  // the window's own, in its title bar and the task bar
    for (const form::StatusPanel& panel : form::statusPanels()) {
        add(panel.text);
    }
    for (const form::FileDialog* dialog : {&form::openDialog(), &form::saveDialog()}) {
        for (const form::FileFilter& filter : dialog->filters) {
            add(filter.name);
        }
    }
    add(form::kCreateTitle);
    const busdesk::EnquiryState noFileOpen;
    add(form::recordsFileTip(noFileOpen));
    return texts;
}

// Texts the guide may quote beyond those it must: what screen readers say for the edit boxes,
// the boxes' title, and the names in the menus.
TextSet otherShownTexts() {
    TextSet texts;
    for (const busdesk::form::Control& control : busdesk::form::controls()) {
        if (!control.accessibleName.empty()) {
            texts.insert(normal(std::string(control.accessibleName)));
        }
    }
    texts.insert(busdesk::form::applicationTitle("busdesk"));
    texts.insert(BUSDESK_DISPLAY_NAME);
    texts.insert(BUSDESK_GUIDE_NAME);
    return texts;
}

// The texts of one set that the other lacks.
TextSet lacking(const TextSet& texts, const TextSet& in) {
    TextSet missing;
    std::set_difference(texts.begin(), texts.end(), in.begin(), in.end(),
                        std::inserter(missing, missing.end()));
    return missing;
}

std::string listed(const TextSet& texts) {
    std::ostringstream out;
    for (const std::string& text : texts) {
        out << "\n  «" << text << "»";
    }
    return out.str();
}

TextSet quotedInGuide() {
    return quotedIn(shownText(readGuideHtml()));
}

TEST(GuideTexts, ExplainsEveryMessageAndErrorText) {
    const TextSet missing = lacking(programMessages(), quotedInGuide());
    EXPECT_TRUE(missing.empty()) << "the program shows these, the guide does not quote them:"
                                 << listed(missing);
}

TEST(GuideTexts, NamesEveryCaptionOfTheWindow) {
    const TextSet missing = lacking(windowCaptions(), quotedInGuide());
    EXPECT_TRUE(missing.empty()) << "the window shows these, the guide does not quote them:"
                                 << listed(missing);
}

TEST(GuideTexts, QuotesOnlyWhatTheProgramShows) {
    TextSet shown = programMessages();
    shown.merge(windowCaptions());
    shown.merge(otherShownTexts());
    const TextSet unknown = lacking(quotedInGuide(), shown);
    EXPECT_TRUE(unknown.empty()) << "the guide quotes these, the program never shows them:"
                                 << listed(unknown);
}

// Each message has a heading of its own, and the operator reaches it from the contents.
TEST(GuideTexts, ContentsReachEveryMessage) {
    const TextSet missing = lacking(programMessages(), quotedIn(contentsText(readGuideHtml())));
    EXPECT_TRUE(missing.empty()) << "the contents lead to no heading of these:" << listed(missing);
}

}  // namespace

// The operator's guide (docs/guide/guide.md) quotes in «» exactly the texts the program shows,
// and explains every message and error text the program holds. The program's texts are taken
// from its own tables, so a text changed in the code fails here until the guide follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

namespace {

using TextSet = std::set<std::string>;

std::string readGuide() {
    std::ifstream in(BUSDESK_GUIDE_SOURCE, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << BUSDESK_GUIDE_SOURCE;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// Every text the guide quotes in «».
TextSet quotedInGuide() {
    const std::string guide = readGuide();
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

}  // namespace

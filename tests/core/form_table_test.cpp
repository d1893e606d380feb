// The form's table against the figures of the form it describes.
#include "form/form_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace busdesk::form {
namespace {

TEST(FormTable, WindowFigures) {
    EXPECT_EQ(kCaption, "Form1");
    EXPECT_EQ(kLeft, 191);
    EXPECT_EQ(kTop, 168);
    EXPECT_EQ(kOuterWidth, 676);
    EXPECT_EQ(kOuterHeight, 544);
    EXPECT_EQ(kClientWidth, 668);
    EXPECT_EQ(kClientHeight, 510);
    EXPECT_EQ(kFontFamily, "MS Sans Serif");
    EXPECT_EQ(kFontPixels, 11);
}

TEST(FormTable, ControlsInTheFormsOrderWithUniqueNames) {
    std::string names;
    std::set<std::string_view> seen;
    for (const Control& each : controls()) {
        names += std::string(each.name) + " ";
        EXPECT_TRUE(seen.insert(each.name).second) << each.name;
    }
    EXPECT_EQ(names,
              "Label2 Label1 Label3 Edit1 Label4 Edit2 Label5 Edit3 Label6 Edit4 Label7 Edit5 "
              "Button2 Button1 Button3 Label8 Label11 Label9 Edit6 Edit7 Label10 Label13 Button4 "
              "Button5 Label12 ListBox1 BitBtn1 StatusBar1 ");
}

TEST(FormTable, EveryControlInsideTheClientArea) {
    for (const Control& each : controls()) {
        EXPECT_GE(each.left, 0) << each.name;
        EXPECT_GE(each.top, 0) << each.name;
        EXPECT_LE(each.left + each.width, kClientWidth) << each.name;
        EXPECT_LE(each.top + each.height, kClientHeight) << each.name;
    }
    const Control& bar = control("StatusBar1");
    EXPECT_EQ(bar.top + bar.height, kClientHeight);
    EXPECT_EQ(bar.width, kClientWidth);
}

TEST(FormTable, TabOrder) {
    std::string order;
    for (int stop = 0; stop <= 14; ++stop) {
        for (const Control& each : controls()) {
            if (each.tabOrder == stop) {
                order += std::string(each.name) + " ";
            }
        }
    }
    EXPECT_EQ(order,
              "Edit1 Edit2 Edit3 Edit4 Edit5 Button1 Button2 Button3 Edit6 Edit7 Button4 Button5 "
              "BitBtn1 ListBox1 ");
    std::string listed;
    for (const std::size_t stop : tabOrder()) {
        listed += std::string(controls()[stop].name) + " ";
    }
    EXPECT_EQ(listed, order);
    for (const Control& each : controls()) {
        const bool takesFocus = each.kind != Kind::Label && each.kind != Kind::StatusBar;
        EXPECT_EQ(each.tabOrder != kNoTabStop, takesFocus) << each.name;
    }
}

TEST(FormTable, FontsAndRules) {
    EXPECT_EQ(control("Label2").caption, std::string(95, '_'));
    EXPECT_EQ(control("Label8").caption, std::string(111, '_'));
    for (const char* heading : {"Label1", "Label11"}) {
        const Font& font = control(heading).font;
        EXPECT_EQ(font.pixels, 16) << heading;
        EXPECT_TRUE(font.bold && font.maroon && !font.italic) << heading;
    }
    const Font& routes = control("Label12").font;
    EXPECT_TRUE(routes.pixels == 13 && routes.bold && routes.italic && !routes.maroon);
    EXPECT_TRUE(control("Label2").font.bold);
    EXPECT_FALSE(control("Label8").font.bold);
    EXPECT_EQ(control("Edit1").font.pixels, 11);
}

TEST(FormTable, StatusPanelsAndDialogs) {
    const auto panels = statusPanels();
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0].width, 200);
    EXPECT_EQ(panels[1].width, 320);
    EXPECT_EQ(panels[2].width, 100);
    EXPECT_EQ(panels[2].text, "");

    const FileDialog& open = openDialog();
    ASSERT_EQ(open.filters.size(), 2u);
    EXPECT_EQ(open.filters[0].pattern, "*.dat");
    EXPECT_EQ(open.filters[1].pattern, "*.*");
    EXPECT_EQ(open.defaultExtension, "dat");
    EXPECT_EQ(kCreateTitle, "Создать новый файл");

    const FileDialog& save = saveDialog();
    ASSERT_EQ(save.filters.size(), 1u);
    EXPECT_EQ(save.filters[0].name, "Файл данных");
    EXPECT_EQ(save.filters[0].pattern, "*.txt");
    EXPECT_EQ(save.defaultExtension, "txt");
}

}  // namespace
}  // namespace busdesk::form

// The commands' view of a window in the form's terms, over a toolkit that records what it is
// asked to do.
#include "form/form_view.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace busdesk::form {
namespace {

// Stands in for the toolkit under FormView. The tests call the base's public functions, which
// reach the protected overrides below, and those record the request in public members or answer
// from them. The list and message functions do nothing, as no test here looks at them.
class RecordingView : public FormView {
  public:
    void clearList() override {}
    void addListLine(const std::string&) override {}
    std::string listLine(int) const override { return {}; }
    void showMessage(const std::string&) override {}
    void showError(const std::string&) override {}

    std::map<ControlId, std::string> texts;
    // Holds only the controls that setShown was called for, so comparing the whole map also shows
    // that no other control was touched.
    std::map<ControlId, bool> shown;
    // One entry for each dialog shown, in order, cancelled ones included.
    std::vector<FileDialogOffer> offers;
    std::optional<std::string> typed;
    // The names that isFile reports as existing, which decides whether a bare records name keeps
    // its form.
    std::set<std::string> files;

  protected:
    // Throws if the box was never given a text, so a test has to set a field before it reads it.
    std::string text(ControlId edit) const override { return texts.at(edit); }
    void setText(ControlId edit, const std::string& text) override { texts[edit] = text; }
    void setShown(ControlId control, bool visible) override { shown[control] = visible; }
    std::optional<std::string> showFileDialog(const FileDialogOffer& offer) override {
        offers.push_back(offer);
        return typed;
    }
    bool isFile(const std::string& name) const override { return files.contains(name); }
    std::string documentsFolder() const override { return "/home/desk/Documents"; }
};

TEST(FormView, FieldsAreTheirEditBoxesAndTheAddButtonIsButton1) {
    RecordingView view;
    const std::pair<Field, ControlId> fields[] = {
        {Field::Edit1, ControlId::Edit1}, {Field::Edit2, ControlId::Edit2},
        {Field::Edit3, ControlId::Edit3}, {Field::Edit4, ControlId::Edit4},
        {Field::Edit5, ControlId::Edit5}, {Field::Edit6, ControlId::Edit6},
        {Field::Edit7, ControlId::Edit7}};
    for (const auto& [field, edit] : fields) {
        // Each box is given its own name as text, so a field wired to the wrong box shows up both
        // in the map and when read back.
        view.setFieldText(field, std::string(nameOf(edit)));
        EXPECT_EQ(view.texts.at(edit), nameOf(edit));
        EXPECT_EQ(view.fieldText(field), nameOf(edit));
    }
    view.setAddButtonVisible(true);
    EXPECT_EQ(view.shown, (std::map<ControlId, bool>{{ControlId::Button1, true}}));
}

TEST(FormView, DialogsShowWhatTheFormOffersAndGiveWhatItsRuleMakesOfTheTypedName) {
    RecordingView view;
    view.files = {"/desk/depot"};
    view.typed = "/desk/north";
    // /desk/north is not among the files and gets .dat, /desk/depot is and stays bare, and the
    // results name gets .txt. The last dialog is cancelled but was still shown, which makes four
    // offers.
    EXPECT_EQ(view.askRecordsFileName(RecordsDialog::Create), "/desk/north.dat");
    view.typed = "/desk/depot";
    EXPECT_EQ(view.askRecordsFileName(RecordsDialog::Open), "/desk/depot");
    view.typed = "/desk/answer";
    EXPECT_EQ(view.askResultsFileName(), "/desk/answer.txt");
    view.typed = std::nullopt;
    EXPECT_EQ(view.askRecordsFileName(RecordsDialog::Create), std::nullopt);

    ASSERT_EQ(view.offers.size(), 4u);
    EXPECT_EQ(view.offers[0].title, kCreateTitle);
    // This offer was recorded before /desk/depot was answered, so it carries the name from the
    // Create before it.
    EXPECT_EQ(view.offers[1].name, "/desk/north.dat");  // Open offers the last records file
    EXPECT_TRUE(view.offers[2].saves);
    EXPECT_EQ(view.offers[3].name, "");  // Create offers nothing, even after an Open
    // The window's documents folder, until a file of the kind is named.
    EXPECT_EQ(view.offers[0].folder, "/home/desk/Documents");
    // Two records files in /desk have been named by now, but the results keep a folder of their
    // own and still start in Documents.
    EXPECT_EQ(view.offers[2].folder, "/home/desk/Documents");
    EXPECT_EQ(view.offers[3].folder, "/desk");
}

}  // namespace
}  // namespace busdesk::form

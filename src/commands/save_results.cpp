#include <vector>

#include "commands/enquiry_commands.h"
#include "records/results_file.h"
#include "trip/cp1251.h"

namespace busdesk {

// The route lines of the last search come first in the list and the apology line is never
// counted, so the first FoundCount lines are exactly the routes.
void saveResults(EnquiryWindow& window, EnquiryState& state) {
    const auto name = window.askResultsFileName();
    if (!name) {
        return;
    }
    state.ResultsFileName = *name;
    std::vector<std::string> lines;
    lines.reserve(state.FoundCount);
    for (int i = 0; i < state.FoundCount; ++i) {
        lines.push_back(toCp1251(window.listLine(i)));
    }
    writeResultsFile(*name, lines, state.Files);
}

}  // namespace busdesk

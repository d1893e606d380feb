#pragma once

class TForm1;

namespace busdesk::win {

// Runs the window's messages until it is closed; the program's exit code.
int runEventLoop(TForm1& form);

}  // namespace busdesk::win

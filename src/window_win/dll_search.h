#pragma once

namespace busdesk::win {

// From here on, a DLL that the program or the system's code in it loads by name comes from
// System32 alone, never from the program's own folder, the current folder or the PATH: whatever
// lies beside a busdesk.exe unpacked into Downloads stays unloaded. The file dialogs' DLLs, and
// those that they load in turn, are all there. Windows 7 without its loader update of 2011
// (KB2533623) cannot do this; there the search stays as it was. Call it before anything else.
void loadDllsFromSystem32Only();

}  // namespace busdesk::win

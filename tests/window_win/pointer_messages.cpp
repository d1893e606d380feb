/*
 * Asks windows, of another process too, for answers that come back through a pointer. A block is
 * allocated in the window's own process, the message is sent with the block's address there, and
 * the answer is copied back once SendMessageW has returned. Each block lasts for one call, so
 * nothing is kept between calls. If the process can't be opened or the block allocated, the answer
 * is an empty string.
 */
#include "pointer_messages.h"

#include <commctrl.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "user_input.h"

namespace user_input {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Memory in the process of a window, freed when done with.
class LentMemory {
  public:
    // Neither failure throws: address_ stays null, so lent() must be checked before at(), write()
    // or textAt() is used.
    LentMemory(HWND window, std::size_t size) : size_(size) {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        process_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id));
        if (process_ != nullptr) {
            address_ = static_cast<std::byte*>(VirtualAllocEx(
                process_.get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        }
    }
    // The body runs before the members are destroyed, so process_ is still open here. MEM_RELEASE
    // requires the size 0 and frees the whole block.
    ~LentMemory() {
        if (address_ != nullptr) {
            VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
        }
    }
    LentMemory(const LentMemory&) = delete;
    LentMemory& operator=(const LentMemory&) = delete;

    bool lent() const { return address_ != nullptr; }
    // The address, as the window's process sees it, `offset` bytes in.
    void* at(std::size_t offset) const { return address_ + offset; }

    void write(std::size_t offset, const void* data, std::size_t size) const {
        WriteProcessMemory(process_.get(), at(offset), data, size, nullptr);
    }
    // The text written there, up to its null or the end of the memory.
    std::wstring textAt(std::size_t offset) const {
        // Bytes to characters: 65536 bytes from offset 0 give 32768.
        std::wstring text((size_ - offset) / sizeof(wchar_t), L'\0');
        if (!ReadProcessMemory(process_.get(), at(offset), text.data(),
                               text.size() * sizeof(wchar_t), nullptr)) {
            return {};
        }
        return text.substr(0, text.find(L'\0'));
    }

  private:
    Handle process_;
    std::byte* address_ = nullptr;
    std::size_t size_;
};

constexpr std::size_t kTextCharacters = 32768;

// FALSE stops the enumeration at the first match; without one, the second of the pair stays null.
BOOL CALLBACK findTip(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<std::pair<HWND, HWND>*>(data);
    if (GetWindow(window, GW_OWNER) == search->first && classOf(window) == TOOLTIPS_CLASSW) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring dialogFolder(HWND dialog) {
    const LentMemory folder(dialog, kTextCharacters * sizeof(wchar_t));
    if (!folder.lent()) {
        return {};
    }
    const auto length = SendMessageW(dialog, CDM_GETFOLDERPATH, kTextCharacters,
                                     reinterpret_cast<LPARAM>(folder.at(0)));
    return length > 0 ? folder.textAt(0) : std::wstring();
}

std::wstring tipText(HWND tip, HWND tool, UINT_PTR id) {
    constexpr std::size_t kTextAt = sizeof(TOOLINFOW);
    const LentMemory memory(tip, kTextAt + kTextCharacters * sizeof(wchar_t));
    if (!memory.lent()) {
        return {};
    }
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = tool;
    info.uId = id;
    // An address in the tooltip's process, where the text is written; it must not be dereferenced
    // here. The text follows the structure in the same block, so one allocation serves both.
    info.lpszText = static_cast<LPWSTR>(memory.at(kTextAt));
    // Makes the text read as empty if the tooltip writes none.
    const wchar_t none = L'\0';
    memory.write(kTextAt, &none, sizeof none);
    memory.write(0, &info, sizeof info);
    SendMessageW(tip, TTM_GETTEXTW, kTextCharacters, reinterpret_cast<LPARAM>(memory.at(0)));
    return memory.textAt(kTextAt);
}

HWND tipOf(HWND owner) {
    std::pair<HWND, HWND> search{owner, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), findTip,
                      reinterpret_cast<LPARAM>(&search));
    return search.second;
}

}  // namespace user_input

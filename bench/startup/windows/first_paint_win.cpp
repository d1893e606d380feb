#include "first_paint_win.h"

#include <psapi.h>

#include <array>
#include <cstdio>

namespace busdesk::bench {

namespace {

LARGE_INTEGER startCount{};

// The clock starts in the first of the C runtime's initialisers (its table .CRT$XI, sorted by
// name, before the runtime's own), so that everything the program runs before its entry point
// is counted: the runtime's set-up and every static object's constructor.
void startClock() {
    QueryPerformanceCounter(&startCount);
}

}  // namespace

}  // namespace busdesk::bench

extern "C" {
// Referenced, so that the linker keeps it.
__attribute__((section(".CRT$XIA0"),
               used)) void (*const busdeskBenchStartClock)() = busdesk::bench::startClock;
}

namespace busdesk::bench {

namespace {

struct Mark {
    const char* name;
    LARGE_INTEGER count;
};

std::array<Mark, 24> marks{};
std::size_t markCount = 0;
HWND watched = nullptr;
bool watchedPainted = false;
int paints = 0;  // WM_PAINTs returned in the first paint
HHOOK hook = nullptr;

double millisecondsBetween(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
           static_cast<double>(frequency.QuadPart);
}

// Milliseconds from the process's creation, as the system recorded it, to now.
double millisecondsSinceCreation() {
    FILETIME creation, exit, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](FILETIME time) {
        return static_cast<double>(
            ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
    };
    return (ticks(now) - ticks(creation)) / 10000.0;  // 100 ns ticks
}

// The report: one line of figures, then one line per mark. Written at once, so that a reader
// of the pipe sees it whole.
[[noreturn]] void reportAndEnd(LARGE_INTEGER endCount) {
    const double whole = millisecondsSinceCreation();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);

    char text[2048];
    int length =
        std::snprintf(text, sizeof text, "own %.3f whole %.3f peak %llu paints %d\n",
                      millisecondsBetween(startCount, endCount), whole,
                      static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024), paints);
    for (std::size_t i = 0; i < markCount && length < static_cast<int>(sizeof text) - 80; ++i) {
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                "stage %s %.3f\n", marks[i].name,
                                millisecondsBetween(startCount, marks[i].count));
    }
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
    // Tear-down is not start-up.
    TerminateProcess(GetCurrentProcess(), 0);
    ExitProcess(0);
}

bool paintPending() {
    return (HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT) != 0;
}

LRESULT CALLBACK afterWindowProcedure(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT) {
        ++paints;
        if (call->hwnd == watched) {
            watchedPainted = true;
        }
        // The first paint has ended when the window has painted and nothing of the thread is
        // left to paint: its controls paint after it, each in its own WM_PAINT.
        if (watchedPainted && !paintPending()) {
            GdiFlush();
            // Wine hands the windows' drawn surfaces to the X server when the thread would wait
            // for messages; a wait of no time does that, and costs nothing on Windows.
            MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
            markStage("painted");
            reportAndEnd(marks[markCount - 1].count);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void markStage(const char* name) {
    if (markCount < marks.size()) {
        marks[markCount].name = name;
        QueryPerformanceCounter(&marks[markCount].count);
        ++markCount;
    }
}

void endNow() {
    markStage("ended");
    reportAndEnd(marks[markCount - 1].count);
}

void endAtFirstPaint(HWND window) {
    watched = window;
    hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, afterWindowProcedure, nullptr, GetCurrentThreadId());
}

}  // namespace busdesk::bench

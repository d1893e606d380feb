// Any bytes as a records file: opened and loaded as the Open command does, then searched for a
// few destinations and times, then a trip added. What must hold for every file: the whole
// records load, byte for byte, at most 100 of them, but for records of zeros at the end of
// what the load's read covers, which interrupted adds leave; a search lists only route lines
// of slots that match, in slot order; an add writes right after the last whole record before
// those zeros.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/enquiry_commands.h"
#include "commands/messages.h"
#include "fuzz_check.h"
#include "support/fake_window.h"
#include "trip/cp1251.h"

using namespace busdesk;

namespace {

// A file of the fuzzer's own, opened again by name as the user's pick would be. It must have a
// name: an add to a file that has none fails with "File not found". In memory where there is
// a memory file system, so that the add's sync costs nothing.
std::string recordsFileName() {
    static const std::string name = [] {
        const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                                 ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path();
        return (folder / ("busdesk-fuzz-" + std::to_string(::getpid()) + ".dat")).string();
    }();
    // Registered once the name is made, so that it is still there when the file goes.
    static const bool removedAtExit =
        std::atexit([] { std::filesystem::remove(recordsFileName()); }) == 0;
    (void)removedAtExit;
    return name;
}

int recordsFile() {
    static const int fd = ::open(recordsFileName().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return fd;
}

void setFile(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(::ftruncate(recordsFile(), 0) == 0);
    FUZZ_CHECK(::pwrite(recordsFile(), data, size, 0) == static_cast<ssize_t>(size));
}

std::vector<std::uint8_t> fileBytes() {
    struct stat info {};
    FUZZ_CHECK(::fstat(recordsFile(), &info) == 0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    FUZZ_CHECK(::pread(recordsFile(), bytes.data(), bytes.size(), 0) ==
               static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// The whole records a load takes for trips: those before the records of zeros at the end of
// what its one read covers, the table's 100 records and 101 more.
std::size_t recordsBeforeZeros(const std::uint8_t* data, std::size_t whole) {
    constexpr std::size_t kRecordsOneReadCovers = 201;
    std::size_t at = std::min(whole, kRecordsOneReadCovers);
    while (at > 0 && std::all_of(data + (at - 1) * kRecordSize, data + at * kRecordSize,
                                 [](std::uint8_t b) { return b == 0; })) {
        --at;
    }
    return at;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One search: checks that the list holds route lines of matching slots in slot order, the
// apology line alone, or nothing after a refusal or a conversion error.
void checkSearch(support::FakeWindow& window, EnquiryState& state, const std::string& destination,
                 const std::string& time) {
    window.typeSearch(destination, time);
    window.errors.clear();
    window.messages.clear();
    runCommand(window, state, searchRoutes);

    const std::string wanted = toCp1251(destination).substr(0, kTextCapacity);
    FUZZ_CHECK(state.FoundCount <= window.list.size());
    int slot = 1;
    for (int line = 0; line < state.FoundCount; ++line) {
        while (slot <= state.TripCount && (state.TripTable[slot].Destination.bytes() != wanted ||
                                           routeLine(state.TripTable[slot]) != window.list[line])) {
            ++slot;
        }
        FUZZ_CHECK(slot <= state.TripCount);
        ++slot;
    }
    for (const std::string& error : window.errors) {
        // Cut short at a NUL byte of the part, when the file held one.
        FUZZ_CHECK(endsWith(error, "' is not a valid integer value.") ||
                   (error.front() == '\'' && error.find("' is not") == std::string::npos));
    }
    for (const std::string& message : window.messages) {
        FUZZ_CHECK(message == message::kBadTime);
    }
    FUZZ_CHECK(window.errors.size() + window.messages.size() <= 1);
    if (window.errors.empty() && window.messages.empty() && state.FoundCount == 0) {
        FUZZ_CHECK(window.list == std::vector<std::string>{message::kNothingFound});
    } else {
        FUZZ_CHECK(window.list.size() == state.FoundCount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last byte tells how many bytes before it describe searches; the rest is the file.
    std::size_t searchSize = 0;
    if (size > 0) {
        --size;
        searchSize = std::min<std::size_t>(data[size], size);
    }
    const std::size_t fileSize = size - searchSize;
    const std::string_view searches(reinterpret_cast<const char*>(data) + fileSize, searchSize);
    setFile(data, fileSize);

    support::FakeWindow window;
    auto state = std::make_unique<EnquiryState>();
    startUp(window, *state);
    window.answers.push_back(recordsFileName());
    runCommand(window, *state, openRecordsFile);

    const std::size_t whole = recordsBeforeZeros(data, fileSize / kRecordSize);
    FUZZ_CHECK(window.errors.empty());
    FUZZ_CHECK(state->TripCount == static_cast<std::int32_t>(std::min<std::size_t>(whole, 100)));
    FUZZ_CHECK(window.messages.size() == (whole > 100 ? 1u : 0u));
    for (int slot = 1; slot <= state->TripCount; ++slot) {
        const TRecordImage image = recordImage(state->TripTable[slot]);
        FUZZ_CHECK(std::memcmp(image.data(), data + (slot - 1) * kRecordSize, kRecordSize) == 0);
        const std::string line = routeLine(state->TripTable[slot]);
        FUZZ_CHECK(toCp1251(line).size() <= 3 * kTextCapacity + 2 * kTimeCapacity + 4);
    }

    // Each search: a first byte that picks a stored destination (or, at 0xFF, takes the rest
    // of the text as one), then the wanted time.
    std::size_t start = 0;
    while (start < searches.size()) {
        std::size_t end = searches.find('\n', start);
        end = end == std::string_view::npos ? searches.size() : end;
        const std::string_view piece = searches.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const auto pick = static_cast<std::uint8_t>(piece[0]);
        std::string destination;
        std::string time(piece.substr(1));
        if (pick == 0xFF || state->TripCount == 0) {
            const std::size_t split = time.find('|');
            destination = time.substr(0, split);
            time = split == std::string::npos ? "" : time.substr(split + 1);
        } else {
            destination = state->TripTable[pick % state->TripCount + 1].Destination.text();
        }
        checkSearch(window, *state, destination, time);
    }

    // An add lands right after the last whole record before the zeros, replacing them, or the
    // partial tail; whatever was after its record stays.
    const std::int32_t before = state->TripCount;
    window.typeTrip("7", "городской", "Москва", "7:05", "9:40");
    window.errors.clear();
    window.messages.clear();
    runCommand(window, *state, addTrip);
    if (before == kTripSlots) {
        FUZZ_CHECK(window.messages == std::vector<std::string>{message::kTableFull});
        FUZZ_CHECK(fileBytes().size() == fileSize);
    } else {
        FUZZ_CHECK(window.errors.empty() && window.messages.empty());
        const std::vector<std::uint8_t> after = fileBytes();
        const std::size_t end = (whole + 1) * kRecordSize;
        FUZZ_CHECK(after.size() == std::max(fileSize, end));
        FUZZ_CHECK(std::equal(after.begin(), after.begin() + whole * kRecordSize, data));
        const TRecordImage added = recordImage(state->TripTable[before + 1]);
        FUZZ_CHECK(std::equal(added.begin(), added.end(), after.begin() + whole * kRecordSize));
        FUZZ_CHECK(std::equal(after.begin() + end, after.end(), data + end));
    }
    return 0;
}

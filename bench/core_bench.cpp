// The core's work that the user waits for: loading a full records file, a search over a full
// table, adding one trip. Each is set against the least the system itself must do for it.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/fake_window.h"
#include "commands/enquiry_commands.h"
#include "median_reporter.h"
#include "records/file_calls.h"
#include "records/records_file.h"
#include "trip/trip_record.h"
#include "trip/trip_table.h"

namespace busdesk::bench {
namespace {

constexpr std::size_t kFullFileBytes = kTripSlots * kRecordSize;
constexpr const char* kFloorCounter = "floor_ns";
constexpr const char* kSafeFloorCounter = "safe_floor_ns";

// Files live beside the benchmark on a real disk, since a memory file system would make
// fdatasync free.
std::filesystem::path filesFolder;

std::string filePath(const char* name) {
    return (filesFolder / name).string();
}

TTripRecord sampleTrip(int i) {
    TTripRecord trip;
    // Every trip goes to the same place and arrives before 24:00, so a search for 24:00
    // matches all of them.
    fillTrip(trip,
             {std::to_string(i), "городской", "Москва", "6:00", std::to_string(i % 24) + ":05"});
    return trip;
}

void writeFullRecordsFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    for (int i = 1; i <= kTripSlots; ++i) {
        const TRecordImage image = recordImage(sampleTrip(i));
        bytes.insert(bytes.end(), image.begin(), image.end());
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

template <typename Step>
double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The load and its floor take turns in every iteration, as the append and its floor do below,
// so that both meet the same state of the machine. The load is timed alone, on a file opened
// just before it as Open does, by the one records file that the program keeps for as long as
// it runs (with the buffer its reads go into); the floor is one pread of the same 78,000 bytes
// into a buffer of the same size, on a descriptor kept open. The counter safe_floor_ns is the least
// a load that no other desk's add can tear must do: the shared lock taken, the same one read, and
// the lock let go.
class LoadTurns {
  public:
    LoadTurns()
        : path_(filePath("full.dat")),
          fd_(::open(path_.c_str(), O_RDWR | O_CLOEXEC)),
          table_(std::make_unique<TTripTable>()),
          buffer_(std::make_unique<TTripTable>()) {}
    ~LoadTurns() { ::close(fd_); }
    LoadTurns(const LoadTurns&) = delete;
    LoadTurns& operator=(const LoadTurns&) = delete;

    double load() {
        file_.open(path_);
        std::int32_t tripCount = 0;
        const double seconds = secondsOf([&] { file_.load(*table_, tripCount); });
        benchmark::DoNotOptimize(tripCount);
        return seconds;
    }
    double oneRead() {
        return secondsOf([&] {
            benchmark::DoNotOptimize(::pread(fd_, buffer_->slotBytes(1), kFullFileBytes, 0));
        });
    }
    double lockedRead() {
        FileCalls& calls = FileCalls::system();
        return secondsOf([&] {
            benchmark::DoNotOptimize(calls.lock(fd_, LockKind::Shared));
            benchmark::DoNotOptimize(::pread(fd_, buffer_->slotBytes(1), kFullFileBytes, 0));
            calls.unlock(fd_);
        });
    }

  private:
    std::string path_;
    int fd_;
    RecordsFile file_;
    std::unique_ptr<TTripTable> table_;
    std::unique_ptr<TTripTable> buffer_;
};

// Its time is the load's; the counters are the floors', per iteration.
void BM_LoadFullFile(benchmark::State& state) {
    LoadTurns turns;
    double floorSeconds = 0;
    double lockedSeconds = 0;
    int turn = 0;
    for (auto _ : state) {
        double loadSeconds = 0;
        switch (turn++ % 3) {
            case 0:
                loadSeconds = turns.load();
                floorSeconds += turns.oneRead();
                lockedSeconds += turns.lockedRead();
                break;
            case 1:
                floorSeconds += turns.oneRead();
                lockedSeconds += turns.lockedRead();
                loadSeconds = turns.load();
                break;
            default:
                lockedSeconds += turns.lockedRead();
                loadSeconds = turns.load();
                floorSeconds += turns.oneRead();
                break;
        }
        state.SetIterationTime(loadSeconds);
    }
    state.counters[kFloorCounter] =
        benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
    state.counters[kSafeFloorCounter] =
        benchmark::Counter(lockedSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

// What Open costs: the file opened, loaded and, at the next Open, closed, by the one records
// file that the program keeps.
void BM_OpenLoadClose(benchmark::State& state) {
    const std::string path = filePath("full.dat");
    auto table = std::make_unique<TTripTable>();
    RecordsFile file;
    for (auto _ : state) {
        file.open(path);
        std::int32_t tripCount = 0;
        file.load(*table, tripCount);
        benchmark::DoNotOptimize(tripCount);
    }
}

// The floor of Open: the same read with the open and close around it.
void BM_LoadOpenReadClose(benchmark::State& state) {
    const std::string path = filePath("full.dat");
    std::vector<std::uint8_t> buffer(kFullFileBytes);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 0));
        ::close(fd);
    }
}

void BM_SearchFullTable(benchmark::State& state) {
    auto enquiry = std::make_unique<EnquiryState>();
    for (int slot = 1; slot <= kTripSlots; ++slot) {
        enquiry->TripTable[slot] = sampleTrip(slot);
    }
    enquiry->TripCount = kTripSlots;
    support::FakeWindow window;  // fields and list lines in memory, nothing on a screen
    window.setFieldText(Field::Edit6, "Москва");
    window.setFieldText(Field::Edit7, "24:00");
    for (auto _ : state) {
        searchRoutes(window, *enquiry);
    }
    if (enquiry->FoundCount != kTripSlots) {
        state.SkipWithError("the search did not find every trip");
    }
}

// A search on a desk that keeps the full file open, as after Open, looks for trips other desks
// added first: the search and its floor (the same search on a table with no file, then the
// shared lock, one read of the last record the desk knows, and the unlock) take turns.
class SearchTurns {
  public:
    SearchTurns()
        : path_(filePath("full.dat")),
          fd_(::open(path_.c_str(), O_RDWR | O_CLOEXEC)),
          desk_(std::make_unique<EnquiryState>()),
          fileless_(std::make_unique<EnquiryState>()) {
        window_.setFieldText(Field::Edit6, "Москва");
        window_.setFieldText(Field::Edit7, "24:00");
        window_.answers.push_back(path_);
        openRecordsFile(window_, *desk_);
        fileless_->TripTable = desk_->TripTable;
        fileless_->TripCount = desk_->TripCount;
    }
    ~SearchTurns() { ::close(fd_); }
    SearchTurns(const SearchTurns&) = delete;
    SearchTurns& operator=(const SearchTurns&) = delete;

    double search() {
        return secondsOf([&] { searchRoutes(window_, *desk_); });
    }
    double floor() {
        return secondsOf([&] {
            searchRoutes(window_, *fileless_);
            FileCalls& calls = FileCalls::system();
            benchmark::DoNotOptimize(calls.lock(fd_, LockKind::Shared));
            benchmark::DoNotOptimize(::pread(fd_, record_.data(), record_.size(),
                                             static_cast<off_t>(kFullFileBytes - kRecordSize)));
            calls.unlock(fd_);
        });
    }
    bool foundEveryTrip() const {
        return desk_->FoundCount == kTripSlots && window_.messages.empty() &&
               window_.errors.empty();
    }

  private:
    std::string path_;
    int fd_;
    support::FakeWindow window_;
    std::unique_ptr<EnquiryState> desk_;
    std::unique_ptr<EnquiryState> fileless_;
    TRecordImage record_{};
};

// Its time is the search's; the counter floor_ns is the floor's, per iteration.
void BM_SearchWithTheLook(benchmark::State& state) {
    SearchTurns turns;
    bool searchFirst = true;
    double floorSeconds = 0;
    for (auto _ : state) {
        double searchSeconds = 0;
        if (searchFirst) {
            searchSeconds = turns.search();
            floorSeconds += turns.floor();
        } else {
            floorSeconds += turns.floor();
            searchSeconds = turns.search();
        }
        state.SetIterationTime(searchSeconds);
        searchFirst = !searchFirst;
    }
    if (!turns.foundEveryTrip()) {
        state.SkipWithError("the search did not find every trip, or said something");
    }
    state.counters[kFloorCounter] =
        benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

// Adding a trip waits for the disk, whose speed drifts from moment to moment. So the trip and
// its floor (one write of the same 780 bytes and one fdatasync, to a file that grows the same
// way) take turns in every iteration, the trip first on every other turn since a sync right
// after another one waits less, and both halves are timed over the same iterations.
class AppendTurns {
  public:
    AppendTurns()
        : floorFd_(::open(filePath("floor.dat").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
          trip_(sampleTrip(1)),
          image_(recordImage(trip_)),
          table_(std::make_unique<TTripTable>()) {
        file_.create(filePath("append.dat"));
    }
    ~AppendTurns() { ::close(floorFd_); }

    // The file is under test, not the table of 100: it is emptied before each add.
    void appendTrip() {
        std::int32_t tripCount = 0;
        file_.add(*table_, tripCount, trip_);
    }
    void writeAndSync() {
        benchmark::DoNotOptimize(::write(floorFd_, image_.data(), image_.size()));
        ::fdatasync(floorFd_);
    }

  private:
    RecordsFile file_;
    int floorFd_;
    TTripRecord trip_;
    TRecordImage image_;
    std::unique_ptr<TTripTable> table_;
};

// Its time is the trip's; the counter floor_ns is the floor's, per iteration.
void BM_AppendOneTrip(benchmark::State& state) {
    AppendTurns turns;
    const auto trip = [&] { turns.appendTrip(); };
    const auto floor = [&] { turns.writeAndSync(); };
    bool tripFirst = true;
    double floorSeconds = 0;
    for (auto _ : state) {
        double tripSeconds = 0;
        if (tripFirst) {
            tripSeconds = secondsOf(trip);
            floorSeconds += secondsOf(floor);
        } else {
            floorSeconds += secondsOf(floor);
            tripSeconds = secondsOf(trip);
        }
        state.SetIterationTime(tripSeconds);
        tripFirst = !tripFirst;
    }
    state.counters[kFloorCounter] =
        benchmark::Counter(floorSeconds * 1e9, benchmark::Counter::kAvgIterations);
}

constexpr int kRepetitions = 7;

BENCHMARK(BM_LoadFullFile)->UseManualTime()->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenLoadClose)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadOpenReadClose)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchFullTable)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchWithTheLook)
    ->UseManualTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AppendOneTrip)->UseManualTime()->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

void printRatio(const MedianReporter& reporter, const char* what, const std::string& subject,
                const std::string& floor, double target) {
    const auto s = reporter.medians.find(subject);
    const auto f = reporter.medians.find(floor);
    if (s == reporter.medians.end() || f == reporter.medians.end()) {
        return;
    }
    const double ratio = s->second / f->second;
    std::printf("%-28s %10.0f ns  floor %10.0f ns  ratio %.2fx  target <= %.2fx  %s\n", what,
                s->second, f->second, ratio, target, ratio <= target ? "met" : "MISSED");
}

void printLimit(const MedianReporter& reporter, const char* what, const std::string& subject,
                double limitNs) {
    const auto s = reporter.medians.find(subject);
    if (s == reporter.medians.end()) {
        return;
    }
    std::printf("%-28s %10.0f ns  target < %.0f ns  %s\n", what, s->second, limitNs,
                s->second < limitNs ? "met" : "MISSED");
}

}  // namespace
}  // namespace busdesk::bench

int main(int argc, char** argv) {
    using namespace busdesk::bench;
    benchmark::Initialize(&argc, argv);

    std::string pattern = (std::filesystem::current_path() / "core-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    filesFolder = pattern;
    writeFullRecordsFile(filePath("full.dat"));

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(filesFolder);

    std::printf("\nMedians of %d repetitions:\n", kRepetitions);
    const std::string load = "BM_LoadFullFile";
    printRatio(reporter, "load a full 100-record file", load, load + "." + kFloorCounter, 1.2);
    printRatio(reporter, "load against its safe floor", load, load + "." + kSafeFloorCounter, 1.05);
    std::printf("%-28s (the safe floor: the shared lock, one read of the whole file, the unlock)\n",
                "");
    printRatio(reporter, "open, load and close", "BM_OpenLoadClose", "BM_LoadOpenReadClose", 2.0);
    printLimit(reporter, "search 100 matching trips", "BM_SearchFullTable", 20000.0);
    printRatio(reporter, "search, looking for new trips", "BM_SearchWithTheLook",
               std::string("BM_SearchWithTheLook.") + kFloorCounter, 1.2);
    std::printf(
        "%-28s (the floor: the search, the shared lock, one read of a record, the unlock)\n", "");
    printRatio(reporter, "add one trip", "BM_AppendOneTrip",
               std::string("BM_AppendOneTrip.") + kFloorCounter, 1.2);
    return 0;
}

// Resolver throughput: every file of a packed table served through the resolver, decompression
// included, on one core. Output bytes per second is the figure that matters.
//
//   build/shell/tests/bench/context/bench_context [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "context/packed_table.hpp"

namespace tessarune::context::packed {
// extern is needed here: a const at namespace scope would otherwise have internal linkage and not
// refer to the table defined elsewhere.
extern const PackedTable fixture;
#ifdef TSR_BENCH_CORPUS
extern const PackedTable corpus;
#endif
}  // namespace tessarune::context::packed

namespace {

namespace ctx = tessarune::context;

// One iteration serves each key once, so the reported time is for the whole table. The table
// object and key list are built outside the timed loop.
void serve_all(benchmark::State& state, const ctx::PackedTable* data) {
  ctx::PackedFileTable table(*data);
  auto keys = table.keys();
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    for (auto key : keys) {
      auto served = table.serve(key);
      if (!served) {
        state.SkipWithError("a stored stream failed to decompress");
        return;
      }
      // Summed over every iteration, which is the total that SetBytesProcessed expects.
      bytes += served->body.size();
      benchmark::DoNotOptimize(served->body.data());
    }
  }
  state.SetBytesProcessed(std::int64_t(bytes));
  // kIsRate divides by the measured time: 500,000,000 bytes in 2 seconds reads as 250, in units of
  // a million bytes.
  state.counters["MB_out_per_s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["files"] = double(keys.size());
}

// Client-side routes: three misses, then "/index.html" decompressed.
void serve_route(benchmark::State& state, const ctx::PackedTable* data) {
  ctx::PackedFileTable table(*data);
  for (auto _ : state) {
    auto served = table.serve("/meetingroom/65f0c0ffee0123456789abcd");
    benchmark::DoNotOptimize(served);
  }
}

void describe(const char* name, const ctx::PackedTable& t) {
  std::uint64_t raw = 0;
  for (const auto& e : t.entries) raw += e.raw_size;
  // The percentage is packed size over raw size: 25 bytes for 100 shows 25.0%. A table with no raw
  // bytes shows 0.0% rather than dividing by zero.
  std::fprintf(stderr, "table %-8s %5zu files, %5zu scripts, %11llu bytes raw, %11llu bytes packed (%.1f%%)\n", name,
               t.entries.size(), t.script_hashes.size(), static_cast<unsigned long long>(raw),
               static_cast<unsigned long long>(t.blob_size), raw ? 100.0 * double(t.blob_size) / double(raw) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, const ctx::PackedTable*> tables[] = {
      {"embedded", &ctx::packed::web},
      {"fixture", &ctx::packed::fixture},
#ifdef TSR_BENCH_CORPUS
      {"corpus", &ctx::packed::corpus},
#endif
  };
  for (auto [name, data] : tables) {
    describe(name, *data);
    benchmark::RegisterBenchmark((std::string("ServeAll/") + name).c_str(), serve_all, data)
        ->Unit(benchmark::kMillisecond);
    // The route benchmark falls back to this file, so a table without it gets only ServeAll.
    if (ctx::PackedFileTable(*data).contains("/index.html"))
      benchmark::RegisterBenchmark((std::string("ServeRoute/") + name).c_str(), serve_route, data)
          ->Unit(benchmark::kMicrosecond);
  }
  // Initialize takes the flags it knows out of argv; whatever is left is reported as unrecognised
  // and ends the program with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

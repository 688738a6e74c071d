// Cost of one permission check, as the bridge pays it for each call.
#include <benchmark/benchmark.h>

#include "context/permissions/permission_authority.hpp"

using tessarune::context::PermissionAuthority;

namespace {

const PermissionAuthority& authority() {
  static const PermissionAuthority a("tessarune.com", "localhost");
  return a;
}

// Address parsed on every call (what a caller without a cache pays).
void BM_CheckWithAddress(benchmark::State& state, const char* command, const char* label, const char* url) {
  const auto& a = authority();
  for (auto _ : state) benchmark::DoNotOptimize(a.check(command, label, label, url));
}
BENCHMARK_CAPTURE(BM_CheckWithAddress, allowed_remote, "window.set_badge_count", "meeting-R1",
                  "https://acme.tessarune.com/meetingroom/R1");
BENCHMARK_CAPTURE(BM_CheckWithAddress, allowed_local, "window.get_all_windows", "main",
                  "tessarune://localhost/index.html");
BENCHMARK_CAPTURE(BM_CheckWithAddress, refused_host, "window.show", "main", "https://evil.example/x.tessarune.com/");

// Address classified once per page (what the dispatcher pays: it caches per view).
void BM_CheckClassified(benchmark::State& state, const char* command, const char* label, const char* url) {
  const auto& a = authority();
  auto page = a.classify(url);
  for (auto _ : state) benchmark::DoNotOptimize(a.check(command, label, label, page));
}
BENCHMARK_CAPTURE(BM_CheckClassified, allowed_first_grant, "window.set_badge_count", "main",
                  "tessarune://localhost/index.html");
BENCHMARK_CAPTURE(BM_CheckClassified, allowed_dev_last_grant, "window.title", "meeting-R1",
                  "https://localhost:3000/");
BENCHMARK_CAPTURE(BM_CheckClassified, refused_label, "window.title", "window-1712345678901-a3f9c",
                  "https://acme.tessarune.com/");
BENCHMARK_CAPTURE(BM_CheckClassified, refused_command, "window.hide", "main", "https://acme.tessarune.com/");

void BM_Classify(benchmark::State& state) {
  const auto& a = authority();
  for (auto _ : state) benchmark::DoNotOptimize(a.classify("https://acme.tessarune.com/meetingroom/R1"));
}
BENCHMARK(BM_Classify);

}  // namespace

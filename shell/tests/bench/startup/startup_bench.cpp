// Start-up benchmark: time from launch to the load-finished of the local origin's index page,
// and resident memory after it, for the shell and for a bare WebKitGTK window doing the same
// load, measured in one run. Needs a display and a session bus:
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- startup_bench [--cold] [rounds]
// --cold drops the system's file caches before every start (root only), so each start reads its
// libraries from disk as a first start after boot does. --shell PATH and --bare PATH measure other
// builds of the two programs (an older build, to compare before and after a change).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double start_ms = 0;
  long rss_kib = 0;       // the program's own process
  long tree_rss_kib = 0;  // with its web and network processes
};

long vm_rss_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

long tree_rss_kib(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state;
    pid_t ppid;
    rest >> state >> ppid;
    parent[std::stoi(name)] = ppid;
  }
  long total = 0;
  for (const auto& [pid, ppid] : parent) {
    for (pid_t p = pid; p > 1; p = parent.count(p) ? parent[p] : 0) {
      if (p == root) {
        total += vm_rss_kib(pid);
        break;
      }
    }
  }
  return total;
}

const char* const kDropCaches = "/proc/sys/vm/drop_caches";

// Empties the page cache, dentries and inodes; dirty pages are written first so they can go too.
bool drop_caches() {
  ::sync();
  int fd = ::open(kDropCaches, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "3\n", 2) == 2;
  ::close(fd);
  return ok;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

Sample run_once(const std::string& program, bool cold) {
  if (cold && !drop_caches()) {
    std::fprintf(stderr, "cannot drop the file caches any more (%s): %s\n", kDropCaches, std::strerror(errno));
    std::exit(2);
  }
  char tmpl[] = "/tmp/tessarune-bench-XXXXXX";
  const std::string home = mkdtemp(tmpl);
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "XDG_DATA_HOME=", 14) && std::strncmp(*e, "XDG_CACHE_HOME=", 15) &&
        std::strncmp(*e, "XDG_CONFIG_HOME=", 16)) {
      env_text.emplace_back(*e);
    }
  }
  env_text.push_back("XDG_DATA_HOME=" + home + "/data");
  env_text.push_back("XDG_CACHE_HOME=" + home + "/cache");
  env_text.push_back("XDG_CONFIG_HOME=" + home + "/config");
  std::vector<char*> envp;
  for (auto& s : env_text) envp.push_back(s.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe(out) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  const auto t0 = Clock::now();
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);

  std::string buffer;
  bool loaded = false;
  while (!loaded) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;
    char chunk[4096];
    ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, std::size_t(n));
    loaded = buffer.find("load-finished main") != std::string::npos;
  }
  Sample s;
  s.start_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!loaded) {
    std::fprintf(stderr, "%s did not report its load\n", program.c_str());
    std::exit(2);
  }
  // Let both settle the same way before reading their memory.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  s.rss_kib = vm_rss_kib(pid);
  s.tree_rss_kib = tree_rss_kib(pid);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  close(out[0]);
  std::filesystem::remove_all(home);
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Nearest rank: with few rounds this is the slowest run.
double p95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(0.95 * double(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

long stripped_size(const std::string& program) {
  const std::string copy = "/tmp/tessarune-bench-stripped";
  const std::string cmd = "objcopy --strip-all '" + program + "' " + copy;
  if (std::system(cmd.c_str()) != 0) return -1;
  struct stat st {};
  stat(copy.c_str(), &st);
  unlink(copy.c_str());
  return long(st.st_size);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY: run under xvfb-run and dbus-run-session\n");
    return 2;
  }
  bool cold = false;
  int rounds = 5;
  std::string shell = TESSARUNE_BENCH_SHELL, bare = TESSARUNE_BENCH_BARE;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cold") {
      cold = true;
    } else if ((arg == "--shell" || arg == "--bare") && i + 1 < argc) {
      (arg == "--shell" ? shell : bare) = argv[++i];
    } else if (std::atoi(arg.c_str()) > 0) {
      rounds = std::atoi(arg.c_str());
    } else {
      std::fprintf(stderr, "usage: startup_bench [--cold] [--shell PATH] [--bare PATH] [rounds]\n");
      return 2;
    }
  }
  if (cold && (::geteuid() != 0 || ::access(kDropCaches, W_OK) != 0)) {
    std::fprintf(stderr,
                 "cold starts need the system's file caches dropped before each start, which only root can do "
                 "(%s is not writable here); run as root, or without --cold for warm starts\n",
                 kDropCaches);
    return 2;
  }
  std::printf("%s starts, %d rounds; load average before: %s\n", cold ? "cold" : "warm", rounds,
              load_average().c_str());
  std::vector<Sample> shell_runs, bare_runs;
  for (int r = 0; r < rounds; ++r) {
    // Alternate who goes first so neither always meets the warmer caches.
    if (r % 2 == 0) {
      shell_runs.push_back(run_once(shell, cold));
      bare_runs.push_back(run_once(bare, cold));
    } else {
      bare_runs.push_back(run_once(bare, cold));
      shell_runs.push_back(run_once(shell, cold));
    }
    std::printf("round %d: shell %7.1f ms %7ld KiB (tree %7ld KiB) | bare %7.1f ms %7ld KiB (tree %7ld KiB)\n", r + 1,
                shell_runs.back().start_ms, shell_runs.back().rss_kib, shell_runs.back().tree_rss_kib,
                bare_runs.back().start_ms, bare_runs.back().rss_kib, bare_runs.back().tree_rss_kib);
  }
  auto column = [](const std::vector<Sample>& v, auto field) {
    std::vector<double> out;
    for (const auto& s : v) out.push_back(double(s.*field));
    return out;
  };
  const double s_ms = median(column(shell_runs, &Sample::start_ms)), b_ms = median(column(bare_runs, &Sample::start_ms));
  const double s_rss = median(column(shell_runs, &Sample::rss_kib)), b_rss = median(column(bare_runs, &Sample::rss_kib));
  const double s_tree = median(column(shell_runs, &Sample::tree_rss_kib));
  const double b_tree = median(column(bare_runs, &Sample::tree_rss_kib));
  std::printf("\nfirst start (fresh caches for both in round 1 order): shell %.1f ms, bare %.1f ms\n",
              shell_runs[0].start_ms, bare_runs[0].start_ms);
  std::printf("median start to load-finished: shell %.1f ms, bare %.1f ms, ratio %.2f\n", s_ms, b_ms, s_ms / b_ms);
  const double s_p95 = p95(column(shell_runs, &Sample::start_ms)), b_p95 = p95(column(bare_runs, &Sample::start_ms));
  std::printf("p95 start to load-finished: shell %.1f ms, bare %.1f ms\n", s_p95, b_p95);
  // Each round's two starts meet much the same load on a shared machine; their ratio varies less.
  std::vector<double> ratios;
  for (size_t i = 0; i < shell_runs.size(); ++i) ratios.push_back(shell_runs[i].start_ms / bare_runs[i].start_ms);
  std::printf("median of each round's ratio: %.2f\n", median(ratios));
  const auto low = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
  const double s_min = low(column(shell_runs, &Sample::start_ms)), b_min = low(column(bare_runs, &Sample::start_ms));
  // The fastest run is the one least disturbed by other work on the machine.
  std::printf("fastest start to load-finished: shell %.1f ms, bare %.1f ms, ratio %.2f\n", s_min, b_min,
              s_min / b_min);
  std::printf("median resident memory: shell %.0f KiB, bare %.0f KiB, ratio %.2f\n", s_rss, b_rss, s_rss / b_rss);
  std::printf("median with web processes: shell %.0f KiB, bare %.0f KiB, ratio %.2f\n", s_tree, b_tree,
              s_tree / b_tree);
  std::printf("stripped program size: %ld bytes (%s)\n", stripped_size(TESSARUNE_BENCH_PROGRAM),
              TESSARUNE_BENCH_PROGRAM);
  std::printf("load average after: %s (%u processors)\n", load_average().c_str(), std::thread::hardware_concurrency());
  return 0;
}

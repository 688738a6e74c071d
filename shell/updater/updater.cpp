/*
 * Finds a newer version, streams it to a temporary file beside the program, checks its minisign
 * signature and renames it over the program file. check() yields an Update, download() turns it
 * into a VerifiedDownload that owns the descriptor and the temporary path, and install() consumes
 * that. The sink writes each chunk to disk and feeds it to the verifier in the same call, so a
 * prehashed signature needs no second read. Failures are returned as Error values, and a download
 * that is dropped before installation removes its own file.
 */
#include "updater/updater.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "context/app_context.hpp"
#include "updater/minisign.hpp"

namespace tessarune::updater {

const char* const kEndpointStatusError = "update endpoint did not respond with a successful status code";

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCannotInstall = "cannot install the update: ";

Error install_error(std::string detail) { return make_error(ErrorKind::Install, std::string(kCannotInstall) + detail); }

std::string errno_text(int err) { return std::strerror(err); }

// Gathers a manifest in memory. It never stops a transfer and sets no size limit itself.
class StringSink final : public BodySink {
 public:
  bool begin(std::optional<std::uint64_t>) override { return true; }
  bool write(std::span<const std::uint8_t> chunk) override {
    body.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return true;
  }
  std::string body;
};

// Writes the download to the private file and feeds the verifier as bytes arrive.
class FileSink final : public BodySink {
 public:
  FileSink(int fd, minisign::Verifier& verifier, const ProgressFn& progress)
      : fd_(fd), verifier_(verifier), progress_(progress) {}

  bool begin(std::optional<std::uint64_t> length) override {
    return report({DownloadEvent::Kind::Started, length, 0});
  }
  bool write(std::span<const std::uint8_t> chunk) override {
    size_t done = 0;
    // write() may take fewer bytes than it was given, so the rest is offered again until the chunk
    // is stored. An EINTR failure wrote nothing and is simply retried.
    while (done < chunk.size()) {
      ssize_t n = ::write(fd_, chunk.data() + done, chunk.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        write_error = "cannot write the download: " + errno_text(errno);
        return false;
      }
      done += static_cast<size_t>(n);
    }
    // Reached only once the whole chunk is on disk, so the hash and `written` cover the same
    // bytes, in the same order, as the file.
    verifier_.update(chunk);
    written += chunk.size();
    // The event carries this chunk's length, not a total: chunks of 4096 and 1000 bytes report
    // 4096 and 1000, and the handler does the adding.
    return report({DownloadEvent::Kind::Progress, std::nullopt, chunk.size()});
  }

  // Called from inside the HTTP client, where an exception must not pass.
  bool report(const DownloadEvent& event) {
    // No handler counts as success. A handler that throws cancels the download: its text goes to
    // write_error and the false result is passed on by begin() and write().
    if (!progress_) return true;
    try {
      progress_(event);
      return true;
    } catch (const std::exception& e) {
      write_error = std::string("the progress handler failed: ") + e.what();
    } catch (...) {
      write_error = "the progress handler failed";
    }
    return false;
  }

  std::uint64_t written = 0;
  std::string write_error;

 private:
  int fd_;
  // Held by reference, like the progress handler below; both outlive the sink, which exists only
  // within download().
  minisign::Verifier& verifier_;
  const ProgressFn& progress_;
};

// The legacy signature covers the whole file; map it rather than read it into memory.
Result<void> finish_from_file(minisign::Verifier& verifier, int fd, std::uint64_t size) {
  // mmap rejects a length of zero, so an empty file takes this path as well; the default empty
  // span is then its entire content.
  if (!verifier.needs_whole_file() || size == 0) return verifier.finish();
  // A mapping starts at offset 0 whatever the descriptor's position, which stands at the end after
  // the writes, so no seek is needed.
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) {
    return make_error(ErrorKind::Signature, "the downloaded update could not be read back: " + errno_text(errno));
  }
  // The verdict has to be complete before the unmapping, since the span points into the map.
  auto result = verifier.finish({static_cast<const std::uint8_t*>(map), size});
  ::munmap(map, size);
  return result;
}

}  // namespace

// Target, architecture, program file and request limits keep the defaults of UpdaterSettings.
UpdaterSettings settings_from_context(const context::AppContext& ctx) {
  UpdaterSettings s;
  s.endpoints = ctx.config.updater_endpoints;
  s.pubkey = ctx.config.updater_pubkey;
  s.current_version = ctx.package.version.to_string();
  return s;
}

// --- VerifiedDownload ---------------------------------------------------------

VerifiedDownload::VerifiedDownload(VerifiedDownload&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)),
      size_(other.size_),
      version_(std::move(other.version_)) {
  // A moved-from path has unspecified content; if it kept its text, the destructor of `other`
  // would delete the file that now belongs to this object.
  other.temp_.clear();
}

VerifiedDownload& VerifiedDownload::operator=(VerifiedDownload&& other) noexcept {
  if (this != &other) {
    // The file held so far must go first, or its descriptor would leak and its name would be lost.
    // The self-assignment test keeps an object from deleting its own file.
    discard();
    fd_ = std::exchange(other.fd_, -1);
    temp_ = std::move(other.temp_);
    other.temp_.clear();
    target_ = std::move(other.target_);
    size_ = other.size_;
    version_ = std::move(other.version_);
  }
  return *this;
}

VerifiedDownload::~VerifiedDownload() { discard(); }

// The path and the descriptor are released independently: after an install has cleared temp_, only
// the descriptor is closed. Resetting both makes another call do nothing.
void VerifiedDownload::discard() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  temp_.clear();
}

// --- Updater ------------------------------------------------------------------

Updater::Updater(UpdaterSettings settings, std::shared_ptr<HttpClient> http)
    : settings_(std::move(settings)), http_(std::move(http)) {
  // Resolved now: once an update has replaced the file, /proc/self/exe names a deleted inode.
  if (settings_.executable.empty()) {
    std::error_code ec;
    // With `ec` a failure leaves the path empty instead of throwing, so check() still works and
    // install_target() reports the problem later.
    settings_.executable = fs::read_symlink("/proc/self/exe", ec);
  }
}

Result<std::optional<Update>> Updater::check() const {
  context::SemVer current;
  try {
    // Parsed before any request, so an unusable running version fails without network traffic.
    current = context::SemVer::parse(settings_.current_version);
  } catch (const std::exception&) {
    return make_error(ErrorKind::Manifest, "the running version is not a semantic version: " + settings_.current_version);
  }
  if (settings_.endpoints.empty()) return make_error(ErrorKind::Network, "no update endpoint is configured");

  const std::string platform = platform_key(settings_.target, settings_.arch);
  // The empty message is a placeholder: the list is not empty, and each `continue` below sets a
  // real error first.
  Error last{ErrorKind::Network, {}};
  // Each endpoint in turn; a failing one hands over to the next, and the last failure is reported.
  for (const auto& endpoint : settings_.endpoints) {
    const std::string url = expand_endpoint(endpoint, settings_.current_version, settings_.target, settings_.arch);
    StringSink sink;
    auto status = http_->get(url, settings_.manifest_request, sink);
    if (!status) {
      last = status.error();
      continue;
    }
    // An answer, not a failure, so later endpoints are not asked. It must precede the 2xx test,
    // which would let the bodiless reply through to the manifest parser.
    if (status.value() == 204) return std::optional<Update>{};
    if (status.value() < 200 || status.value() >= 300) {
      last = make_error(ErrorKind::Network, kEndpointStatusError);
      continue;
    }
    auto update = parse_manifest(sink.body, platform);
    if (!update) {
      last = update.error();
      continue;
    }
    update->current_version = settings_.current_version;
    // Only a newer version is offered (the manifest parser has checked it parses).
    if (!(current < context::SemVer::parse(update->version))) return std::optional<Update>{};
    // With 1.2.0 running, a manifest for 1.3.0 gets here; one for 1.2.0 or 1.1.9 has already ended
    // the search with no value.
    return std::optional<Update>{std::move(update.value())};
  }
  return last;
}

// Called before the download, to fail early, and again by install(), because the file system may
// have changed in between.
Result<fs::path> Updater::install_target() const {
  const fs::path& target = settings_.executable;
  if (target.empty()) return install_error("the running program's file is unknown");
  struct stat st {};
  // lstat looks at the link itself. Renaming over a link would replace the link and leave the file
  // it points to unchanged.
  if (::lstat(target.c_str(), &st) != 0) return install_error(target.string() + ": " + errno_text(errno));
  if (S_ISLNK(st.st_mode)) return install_error(target.string() + " is a symbolic link, not the program file itself");
  if (!S_ISREG(st.st_mode)) return install_error(target.string() + " is not a single program file");
  // The rename needs write access to the folder only; this additionally respects a program file
  // the user may not write.
  if (::access(target.c_str(), W_OK) != 0) return install_error("this user may not replace " + target.string());
  fs::path dir = target.parent_path();
  // A bare file name has an empty parent, which means the current folder.
  if (dir.empty()) dir = ".";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return install_error("this user may not write to the folder " + dir.string());
  }
  return target;
}

Result<VerifiedDownload> Updater::download(const Update& update, const ProgressFn& progress) const {
  // Key, signature text and target are checked before the request, so a bad one costs no download.
  auto key = minisign::parse_public_key_base64(settings_.pubkey);
  if (!key) return key.error();
  auto signature = minisign::parse_signature_base64(update.signature);
  if (!signature) return signature.error();
  auto target = install_target();
  if (!target) return target.error();

  VerifiedDownload out;
  out.target_ = target.value();
  out.version_ = update.version;
  // The same folder means the same file system, which rename() needs. For /opt/app/demo the
  // template is /opt/app/.demo.update-XXXXXX, and mkostemp overwrites the six X in place.
  std::string tmpl = (target->parent_path() / ("." + target->filename().string() + ".update-XXXXXX")).string();
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return install_error("no temporary file beside the program: " + errno_text(errno));
  // Once `out` owns the descriptor and path, each early return below closes and deletes the file
  // through its destructor.
  out.fd_ = fd;
  out.temp_ = tmpl;
  ::fchmod(fd, 0600);

  minisign::Verifier verifier(key.value(), signature.value());
  FileSink sink(fd, verifier, progress);
  auto status = http_->get(update.download_url, settings_.download_request, sink);
  // Looked at before the status because a sink that stopped the transfer knows the precise reason.
  if (!sink.write_error.empty()) return make_error(ErrorKind::Install, sink.write_error);
  if (!status) {
    // Reworded to state the limit; the default of 1 << 30 prints as 1073741824 bytes.
    if (status.error().kind == ErrorKind::TooLarge) {
      return make_error(ErrorKind::TooLarge, "the update is larger than the limit of " +
                                                 std::to_string(settings_.download_request.max_body_bytes) + " bytes");
    }
    return status.error();
  }
  if (status.value() < 200 || status.value() >= 300) {
    return make_error(ErrorKind::Network, "update download did not respond with a successful status code");
  }
  // Finished means that all bytes have arrived; the signature is still unchecked and may yet fail.
  if (!sink.report({DownloadEvent::Kind::Finished, std::nullopt, 0})) return make_error(ErrorKind::Install, sink.write_error);

  auto verified = finish_from_file(verifier, fd, sink.written);
  if (!verified) return verified.error();
  out.size_ = sink.written;
  return out;
}

// Taken by value, so the download is used up either way: on failure the parameter's destructor
// deletes the temporary file.
Result<void> Updater::install(VerifiedDownload download) const {
  if (!download.valid()) return install_error("there is no verified download to install");
  auto target = install_target();
  if (!target) return target.error();
  // The download may come from an Updater with a different program file, and its temporary file
  // lies beside that one.
  if (target.value() != download.target_) return install_error("the download was made for another program file");

  struct stat target_st {}, temp_st {}, fd_st {};
  // Read for the permission bits: 0755 carries over, while the 0777 mask drops setuid, setgid and
  // sticky.
  if (::stat(target->c_str(), &target_st) != 0) return install_error(errno_text(errno));
  // Same permissions as the file it replaces (the private 0600 was for the download only).
  if (::fchmod(download.fd_, target_st.st_mode & 0777) != 0 || ::fsync(download.fd_) != 0) {
    return install_error(errno_text(errno));
  }
  // The signature was checked through the descriptor, but rename() works by name. Equal device and
  // inode numbers show that both still mean the same file.
  if (::fstat(download.fd_, &fd_st) != 0 || ::lstat(download.temp_.c_str(), &temp_st) != 0 ||
      fd_st.st_dev != temp_st.st_dev || fd_st.st_ino != temp_st.st_ino) {
    return install_error("the verified download was replaced before it could be installed");
  }
  // The contents were synced beforehand, so the program's name leads to the old file or the
  // complete new one, not to a partly written one.
  if (::rename(download.temp_.c_str(), target->c_str()) != 0) return install_error(errno_text(errno));
  download.temp_.clear();  // now the program file: not ours to remove

  // Make the rename itself durable.
  fs::path dir = target->parent_path();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The program is already replaced here, so a folder that cannot be opened or synced does not
  // turn the install into an error.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

Result<void> Updater::download_and_install(const Update& update, const ProgressFn& progress) const {
  auto downloaded = download(update, progress);
  if (!downloaded) return downloaded.error();
  // VerifiedDownload can only be moved; ownership passes to install(), and `downloaded` keeps
  // nothing to delete.
  return install(std::move(downloaded).value());
}

}  // namespace tessarune::updater

// Build-time packer of the web client's build output and of the default window icon.
//
//   pack_web files --name NAME --dist DIR --out-dir DIR [--quality Q] [--jobs N] [--depfile FILE]
//     writes NAME_blob.bin (the Brotli streams, back to back), NAME_blob.S (links the blob into
//     .rodata-like section ".tessarune.files" via .incbin, found through -Wa,-I<out-dir>) and
//     NAME_index.cpp (the sorted index and the script hashes as tessarune::context::packed::NAME).
//   pack_web icon --png FILE --out FILE.cpp
//     scales the PNG down to 32x32 RGBA and writes tessarune::context::packed::default_icon_rgba.
//
// Output depends only on the files' paths and bytes: same input, same bytes out.
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <png.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kIconSize = 32;
constexpr std::string_view kBundlerFolder = ".vite";

struct Args {
  std::map<std::string, std::string> values;
  std::string get(const std::string& key, const std::string& fallback = {}) const {
    auto it = values.find(key);
    if (it != values.end()) return it->second;
    if (fallback.empty()) throw std::runtime_error("missing --" + key);
    return fallback;
  }
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

void write_file(const fs::path& path, std::string_view bytes) {
  fs::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, path);
}

// A C++ string literal for arbitrary bytes; octal escapes never swallow a following digit.
std::string cpp_literal(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += char(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + '"';
}

std::string depfile_escape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '\\' || c == '#' || c == ':') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

BrotliEncoderMode mode_for(std::string_view key) {
  for (auto ext : {".html", ".js", ".mjs", ".css", ".json", ".map", ".txt", ".xml", ".svg", ".webmanifest"})
    if (ends_with(key, ext)) return BROTLI_MODE_TEXT;
  if (ends_with(key, ".woff2")) return BROTLI_MODE_FONT;
  return BROTLI_MODE_GENERIC;
}

std::string script_hash(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(b64) + "'";
}

struct File {
  std::string key;  // "/" + path relative to the dist folder
  fs::path source;
  std::string packed;
  std::uint32_t raw_size = 0;
  std::string hash;  // scripts only
};

void compress(File& file, int quality) {
  std::string raw = read_file(file.source);
  if (raw.size() > UINT32_MAX) throw std::runtime_error(file.key + " is too large");
  file.raw_size = std::uint32_t(raw.size());
  int lgwin = raw.size() > (std::size_t(1) << 22) ? 24 : 22;
  std::size_t cap = BrotliEncoderMaxCompressedSize(raw.size());
  if (cap == 0) throw std::runtime_error(file.key + ": cannot size the compressed stream");
  file.packed.resize(cap);
  std::size_t size = cap;
  if (!BrotliEncoderCompress(quality, lgwin, mode_for(file.key), raw.size(),
                             reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                             reinterpret_cast<std::uint8_t*>(file.packed.data())))
    throw std::runtime_error(file.key + ": compression failed");
  file.packed.resize(size);
  // Round-trip check: a stream the shell could not serve must fail the build, not a request.
  std::string back(raw.size(), '\0');
  std::size_t back_size = back.size();
  if (BrotliDecoderDecompress(size, reinterpret_cast<const std::uint8_t*>(file.packed.data()), &back_size,
                              reinterpret_cast<std::uint8_t*>(back.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
      back_size != raw.size() || back != raw)
    throw std::runtime_error(file.key + ": compressed stream does not round-trip");
  if (ends_with(file.key, ".js")) file.hash = script_hash(raw);
}

int pack_files(const Args& args) {
  const std::string name = args.get("name");
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw std::runtime_error("bad --name");
  const fs::path dist = args.get("dist");
  const fs::path out_dir = args.get("out-dir");
  const int quality = std::stoi(args.get("quality", "11"));
  unsigned jobs = unsigned(std::stoul(args.get("jobs", "0")));
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  if (quality < 0 || quality > 11) throw std::runtime_error("--quality must be 0..11");
  if (!fs::is_directory(dist)) throw std::runtime_error(dist.string() + " is not a directory (build the web client first?)");

  std::vector<File> files;
  std::vector<fs::path> dirs{dist};
  for (auto it = fs::recursive_directory_iterator(dist); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      // The bundler's own record of its output (.vite/manifest.json) is for build tools, not for pages.
      if (it.depth() == 0 && it->path().filename() == kBundlerFolder) {
        it.disable_recursion_pending();
        continue;
      }
      dirs.push_back(it->path());
    } else if (it->is_regular_file()) {
      files.push_back({"/" + it->path().lexically_relative(dist).generic_string(), it->path(), {}, 0, {}});
    }
  }
  if (files.empty()) throw std::runtime_error(dist.string() + " holds no files");
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.key < b.key; });
  // Every path that names no file is answered with the single page: without it nothing can be served.
  if (std::none_of(files.begin(), files.end(), [](const File& f) { return f.key == "/index.html"; }))
    throw std::runtime_error(dist.string() + " has no index.html: it is not the web client's build output");

  // Each file is compressed on its own, so the result does not depend on the thread count.
  std::atomic<std::size_t> next{0};
  std::vector<std::string> errors(jobs);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < jobs; ++t)
    pool.emplace_back([&, t] {
      try {
        for (std::size_t i; (i = next++) < files.size();) compress(files[i], quality);
      } catch (const std::exception& e) {
        errors[t] = e.what();
        next = files.size();
      }
    });
  for (auto& th : pool) th.join();
  for (const auto& e : errors)
    if (!e.empty()) throw std::runtime_error(e);

  fs::create_directories(out_dir);
  const std::string blob_name = name + "_blob.bin";
  const std::string symbol = "tessarune_" + name + "_blob";

  std::string blob, index, hashes;
  std::size_t script_count = 0;
  for (const auto& f : files) {
    index += "    {" + cpp_literal(f.key) + ", " + std::to_string(blob.size()) + "u, " +
             std::to_string(f.packed.size()) + "u, " + std::to_string(f.raw_size) + "u},\n";
    blob += f.packed;
    if (!f.hash.empty()) {
      hashes += "    " + cpp_literal(f.hash) + ",\n";
      ++script_count;
    }
  }
  write_file(out_dir / blob_name, blob);

  std::string asm_src =
      "/* Generated by pack_web; do not edit. */\n"
      "    .section .tessarune.files,\"a\"\n"
      "    .balign 16\n"
      "    .globl " + symbol + "\n"
      "    .hidden " + symbol + "\n"
      "    .type " + symbol + ", @object\n" +
      symbol + ":\n"
      "    .incbin \"" + blob_name + "\"\n"
      "    .size " + symbol + ", . - " + symbol + "\n"
      "    .section .note.GNU-stack,\"\",@progbits\n";
  write_file(out_dir / (name + "_blob.S"), asm_src);

  std::string cpp =
      "// Generated by pack_web; do not edit.\n"
      "#include \"context/packed_table.hpp\"\n\n"
      "extern \"C\" const std::uint8_t " + symbol + "[];\n\n"
      "namespace tessarune::context::packed {\n"
      "extern const PackedTable " + name + ";\n"
      "namespace {\n"
      "constexpr PackedEntry kEntries[] = {\n" + index + "};\n";
  if (script_count)
    cpp += "constexpr std::string_view kScriptHashes[] = {\n" + hashes + "};\n";
  else
    cpp += "constexpr std::span<const std::string_view> kScriptHashes{};\n";
  cpp += "}  // namespace\n\n"
         "const PackedTable " + name + "{" + symbol + ", " + std::to_string(blob.size()) +
         "u, kEntries, kScriptHashes};\n"
         "}  // namespace tessarune::context::packed\n";
  write_file(out_dir / (name + "_index.cpp"), cpp);

  if (auto depfile = args.get("depfile", "-"); depfile != "-") {
    // Every file and folder: a folder's time changes when an entry is added, removed or renamed.
    std::string deps = depfile_escape(fs::absolute(out_dir / blob_name).string()) + ":";
    for (const auto& d : dirs) deps += " \\\n  " + depfile_escape(fs::absolute(d).string());
    for (const auto& f : files) deps += " \\\n  " + depfile_escape(fs::absolute(f.source).string());
    write_file(depfile, deps + "\n");
  }
  std::cout << "pack_web: " << name << ": " << files.size() << " files, " << script_count << " scripts, "
            << blob.size() << " bytes packed\n";
  return 0;
}

// Reads any PNG as 8-bit RGBA rows.
std::vector<std::uint8_t> read_png_rgba(const fs::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error(path.string() + ": " + image.message);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    throw std::runtime_error(path.string() + ": " + image.message);
  width = int(image.width);
  height = int(image.height);
  return pixels;
}

int pack_icon(const Args& args) {
  const fs::path png = args.get("png");
  int w = 0, h = 0;
  auto src = read_png_rgba(png, w, h);
  if (w != h || w % kIconSize != 0) throw std::runtime_error("icon source must be square, a multiple of 32 wide");
  // Box filter over premultiplied colour, in integers so the result is the same everywhere.
  const int f = w / kIconSize;
  const std::uint64_t n = std::uint64_t(f) * f;
  std::vector<std::uint8_t> icon(kIconSize * kIconSize * 4);
  for (int y = 0; y < kIconSize; ++y)
    for (int x = 0; x < kIconSize; ++x) {
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < f; ++sy)
        for (int sx = 0; sx < f; ++sx) {
          const std::uint8_t* p = &src[(std::size_t(y * f + sy) * w + (x * f + sx)) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t(p[c]) * p[3];
          sum[3] += p[3];
        }
      std::uint8_t* out = &icon[(std::size_t(y) * kIconSize + x) * 4];
      for (int c = 0; c < 3; ++c) out[c] = sum[3] ? std::uint8_t((sum[c] + sum[3] / 2) / sum[3]) : 0;
      out[3] = std::uint8_t((sum[3] + n / 2) / n);
    }
  std::string cpp =
      "// Generated by pack_web from " + png.filename().string() + "; do not edit.\n"
      "#include \"context/packed_table.hpp\"\n\n"
      "namespace tessarune::context::packed {\n"
      "alignas(16) const std::uint8_t default_icon_rgba[kDefaultIconSize * kDefaultIconSize * 4] = {";
  for (std::size_t i = 0; i < icon.size(); ++i) {
    if (i % 16 == 0) cpp += "\n   ";
    cpp += " " + std::to_string(icon[i]) + ",";
  }
  cpp += "\n};\n}  // namespace tessarune::context::packed\n";
  write_file(args.get("out"), cpp);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) throw std::runtime_error("usage: pack_web files|icon --key value ...");
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    Args args;
    for (int i = 2; i < argc; i += 2) {
      std::string key = argv[i];
      if (key.rfind("--", 0) != 0 || i + 1 >= argc) throw std::runtime_error("bad argument " + key);
      args.values[key.substr(2)] = argv[i + 1];
    }
    std::string mode = argv[1];
    if (mode == "files") return pack_files(args);
    if (mode == "icon") return pack_icon(args);
    throw std::runtime_error("unknown mode " + mode);
  } catch (const std::exception& e) {
    std::cerr << "pack_web: " << e.what() << "\n";
    return 1;
  }
}

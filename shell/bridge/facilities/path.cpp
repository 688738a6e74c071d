// Path arithmetic on the shell's side, so pages and the shell agree on one set of rules.
#include <filesystem>

#include "bridge/dispatcher.hpp"
#include "bridge/facilities/facilities.hpp"

namespace tessarune::bridge {
namespace {

namespace fs = std::filesystem;

// Lexical form without a trailing separator (except the root itself); empty becomes ".".
std::string normal(const fs::path& p) {
  // Works on the text alone without touching the disk, so links are not followed. "a/b/../c/"
  // becomes "a/c/" and then "a/c"; the length test below keeps "/" whole.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "." : s;
}

std::vector<std::string> path_list(const Args& args) {
  const Json* v = args.find("paths");
  if (!v) args.invalid("paths", "is missing");
  // An explicit null gets past the test for a missing key and is refused here. An empty list is
  // accepted.
  if (!v->is_array()) args.invalid("paths", "must be a list of strings");
  std::vector<std::string> out;
  for (const auto& item : *v) {
    if (!item.is_string()) args.invalid("paths", "must be a list of strings");
    out.push_back(item.get<std::string>());
  }
  return out;
}

fs::path joined(const std::vector<std::string>& parts) {
  fs::path p;
  for (const auto& part : parts) p /= part;  // an absolute part starts over
  return p;
}

}  // namespace

void register_path(Dispatcher& d, DirectoryResolver directories) {
  d.add_sync("path.basename", [](CallContext&, const Args& args) -> Json {
    args.only({"path", "ext"});
    const auto& path = args.string("path");
    // normal drops a trailing slash first: filename() of "/a/b/" would be empty, and this way the
    // name is "b".
    std::string name = fs::path(normal(path)).filename().string();
    if (name.empty() || name == "/" || name == "." || name == "..")
      throw CommandError("Path " + path + " has no base name");
    // ext is a literal suffix, dot included: ".txt" turns "report.txt" into "report", while "txt"
    // leaves "report.". A name equal to ext is kept whole, so the result is never empty.
    if (auto ext = args.optional_string("ext"); ext && !ext->empty() && name.size() > ext->size() &&
                                                name.ends_with(*ext))
      name.resize(name.size() - ext->size());
    return name;
  });
  d.add_sync("path.dirname", [](CallContext&, const Args& args) -> Json {
    args.only({"path"});
    const auto& path = args.string("path");
    fs::path p(normal(path));
    // std::filesystem gives the root itself as its parent, hence the second test. "/a" yields "/",
    // while a bare "a" has no parent and is refused.
    if (!p.has_parent_path() || p == p.root_path()) throw CommandError("Path " + path + " has no parent");
    return normal(p.parent_path());
  });
  d.add_sync("path.extname", [](CallContext&, const Args& args) -> Json {
    args.only({"path"});
    const auto& path = args.string("path");
    std::string ext = fs::path(normal(path)).extension().string();
    // extension() includes the dot, so "a.tar.gz" gives ".gz" and the page receives "gz". "name."
    // gives only "." and ".profile" gives nothing; both are refused.
    if (ext.size() < 2) throw CommandError("Path " + path + " has no extension");
    return ext.substr(1);
  });
  d.add_sync("path.is_absolute", [](CallContext&, const Args& args) -> Json {
    args.only({"path"});
    return fs::path(args.string("path")).is_absolute();
  });
  d.add_sync("path.normalize", [](CallContext&, const Args& args) -> Json {
    args.only({"path"});
    return normal(args.string("path"));
  });
  d.add_sync("path.join", [](CallContext&, const Args& args) -> Json {
    args.only({"paths"});
    // An empty list gives ".", and "a", "/b", "c" give "/b/c".
    return normal(joined(path_list(args)));
  });
  d.add_sync("path.resolve", [](CallContext&, const Args& args) -> Json {
    args.only({"paths"});
    fs::path p = joined(path_list(args));
    // Relative parts start from the shell's current directory, which is also the answer for an
    // empty list.
    if (!p.is_absolute()) p = fs::current_path() / p;
    return normal(p);
  });
  d.add_sync("path.resolve_directory", [directories](CallContext&, const Args& args) -> Json {
    args.only({"directory", "path"});
    const auto& name = args.string("directory");
    // Calling an empty std::function would throw, so without a resolver each name counts as
    // unknown.
    auto base = directories ? directories(name) : std::nullopt;
    if (!base) throw CommandError("Unknown directory " + name);
    fs::path p(*base);
    if (auto rest = args.optional_string("path"); rest && !rest->empty()) {
      // Relative to the folder: an absolute path would silently leave it.
      if (fs::path(*rest).is_absolute()) args.invalid("path", "must be relative");
      p /= *rest;
    }
    return normal(p);
  });
}

}  // namespace tessarune::bridge

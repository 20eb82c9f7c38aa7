// The file-system floor of a program's run: the least file work that gives
// the same output bytes. Each file the run read is opened and read once, whole
// (a file it read and then rewrote, such as a station file it updates, too:
// its bytes are needed to work out the new ones); each file it left written is
// written once at its final size, a CSV with one write per row and anything
// else with one write; nothing is parsed, formatted, re-read or written
// twice. A file it read and then rewrote is replaced, not emptied: written
// whole beside itself and renamed over, since a station file that a failed
// write stops must keep its bytes. Only which files the run read and wrote
// comes from its trace, and their sizes and rows from the files themselves,
// so the floor does not move with the program's own calls.
//
//   file-floor plan TRACE ROOT > PLAN   the floor of a traced run, after it,
//                                       for the files below ROOT
//   file-floor replay PLAN              perform the plan
//   file-floor replay PLAN convert      perform it, and convert each number
//                                       of every station file read (".cli")
//                                       with std::from_chars: the floor of a
//                                       program that reads every number of
//                                       each station, as the crop tools do
//   file-floor time OUT COMMAND...      run COMMAND and write to OUT its peak
//                                       resident size (KB) and its user and
//                                       system processor time (seconds, to
//                                       the microsecond)
//
// The trace comes from
//   strace -f --seccomp-bpf -qq -e trace=openat,rename,renameat,renameat2
//          -o TRACE PROGRAM
// Plan lines, in the order the run first opened the files:
//   "R size path"       open, read `size` bytes in one call, close (a file
//                       read and then rewritten: read at its final size,
//                       before its "W" line)
//   "W size rows path"  create or truncate, `rows` writes of `size` bytes in
//                       all, close
//   "P size rows path"  the same into "path.tmp~", then rename it over path
//                       (a file read and then rewritten)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a C-style quoted string starting at s[*i] == '"'; returns its bytes.
std::string Quoted(const std::string& s, size_t* i) {
  std::string out;
  size_t k = *i + 1;
  while (k < s.size() && s[k] != '"') {
    if (s[k] == '\\' && k + 1 < s.size()) {
      char c = s[k + 1];
      if (c == 'x' && k + 3 < s.size()) {
        out += static_cast<char>(
            std::strtol(s.substr(k + 2, 2).c_str(), nullptr, 16));
        k += 4;
        continue;
      }
      if (c >= '0' && c <= '7') {
        size_t n = 1;
        while (n < 3 && k + 1 + n < s.size() && s[k + 1 + n] >= '0' &&
               s[k + 1 + n] <= '7')
          ++n;
        out += static_cast<char>(
            std::strtol(s.substr(k + 1, n).c_str(), nullptr, 8));
        k += 1 + n;
        continue;
      }
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
      k += 2;
      continue;
    }
    out += s[k++];
  }
  *i = k + 1;
  return out;
}

// Where the call's closing ")" stands before " = result". strace pads a
// short call with blanks before the "=" ("write(3, "x", 1)      = 1").
size_t CallEnd(const std::string& line) {
  size_t eq = line.rfind(" = ");
  if (eq == std::string::npos) return std::string::npos;
  size_t close = line.find_last_not_of(' ', eq);
  if (close == std::string::npos || line[close] != ')')
    return std::string::npos;
  return close;
}

// The quoted strings of a call's arguments, in order.
std::vector<std::string> Strings(const std::string& line) {
  std::vector<std::string> out;
  size_t i = line.find('(');
  while (i != std::string::npos && i < line.size()) {
    size_t q = line.find('"', i);
    size_t end = CallEnd(line);
    if (q == std::string::npos || q > end) break;
    out.push_back(Quoted(line, &q));
    i = q;
  }
  return out;
}

long long Result(const std::string& line) {
  size_t end = CallEnd(line);
  if (end == std::string::npos) return -2;  // unfinished or odd line
  return std::strtoll(line.c_str() + line.find('=', end) + 1, nullptr, 10);
}

int OpenFlags(const std::string& line) {
  int flags = 0;
  auto has = [&](const char* f) { return line.find(f) != std::string::npos; };
  if (has("O_WRONLY")) flags |= O_WRONLY;
  if (has("O_RDWR")) flags |= O_RDWR;
  if (has("O_CREAT")) flags |= O_CREAT;
  if (has("O_TRUNC")) flags |= O_TRUNC;
  if (has("O_APPEND")) flags |= O_APPEND;
  if (has("O_EXCL")) flags |= O_EXCL;
  if (has("O_CLOEXEC")) flags |= O_CLOEXEC;
  return flags;
}

bool Below(const std::string& path, const std::string& root) {
  return path.compare(0, root.size(), root) == 0;
}

bool HasExtension(const std::string& path, const char* ext) {
  const size_t n = std::strlen(ext);
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) !=
        ext[i])
      return false;
  return true;
}

bool IsCsv(const std::string& path) { return HasExtension(path, ".csv"); }

// Converts every token (bytes above 32 between bytes up to 32) of `data` to a
// double; a token that is no number stops its conversion at once. Returns the
// sum, so that no conversion is left out.
double ConvertTokens(const char* data, size_t size) {
  double sum = 0;
  const char* end = data + size;
  const char* p = data;
  auto separator = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (p < end) {
    while (p < end && separator(*p)) ++p;
    const char* token = p;
    while (p < end && !separator(*p)) ++p;
    double value = 0;
    if (token < p && std::from_chars(token, p, value).ec == std::errc())
      sum += value;
  }
  return sum;
}

int Plan(const char* trace_path, const std::string& root) {
  std::ifstream trace(trace_path, std::ios::binary);
  if (!trace) {
    std::fprintf(stderr, "file-floor: cannot read %s\n", trace_path);
    return 1;
  }
  struct Use {
    bool read_first = false;  // opened for reading before any write
    bool written = false;
  };
  std::vector<std::string> order;  // files in the order first opened
  std::map<std::string, Use> uses;
  auto note = [&](const std::string& path, bool writes) {
    auto [it, fresh] = uses.emplace(path, Use{!writes, writes});
    if (fresh) order.push_back(path);
    it->second.written = it->second.written || writes;
  };
  std::string line;
  while (std::getline(trace, line)) {
    // strace -f starts each line with the process id.
    size_t start = line.find_first_not_of("0123456789 ");
    if (start != std::string::npos && start > 0 && line[start - 1] == ' ')
      line.erase(0, start);
    size_t paren = line.find('(');
    if (paren == std::string::npos) continue;
    std::string call = line.substr(0, paren);
    if (Result(line) < 0) continue;
    auto s = Strings(line);
    if (call == "openat") {
      // Folder reads belong to the case-insensitive path lookup.
      if (s.empty() || !Below(s[0], root) ||
          line.find("O_DIRECTORY") != std::string::npos)
        continue;
      int flags = OpenFlags(line);
      note(s[0], (flags & (O_WRONLY | O_RDWR)) != 0);
    } else if (call == "rename" || call == "renameat" || call == "renameat2") {
      // What is renamed into place was written there.
      if (s.size() >= 2 && Below(s[1], root)) note(s[1], true);
    }
  }
  for (const std::string& path : order) {
    if (path.find('\n') != std::string::npos) continue;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const Use& use = uses[path];
    if (use.read_first)
      std::printf("R %lld %s\n", static_cast<long long>(st.st_size),
                  path.c_str());
    if (!use.written) continue;
    long long rows = 1;
    if (IsCsv(path)) {
      std::ifstream in(path, std::ios::binary);
      rows = 0;
      std::string row;
      while (std::getline(in, row)) ++rows;
      if (rows == 0) rows = 1;
    }
    std::printf("%c %lld %lld %s\n", use.read_first ? 'P' : 'W',
                static_cast<long long>(st.st_size), rows, path.c_str());
  }
  return 0;
}

int Replay(const char* plan_path, bool convert) {
  std::ifstream plan(plan_path, std::ios::binary);
  if (!plan) {
    std::fprintf(stderr, "file-floor: cannot read %s\n", plan_path);
    return 1;
  }
  // Parse the whole plan first so that only the file work is timed.
  struct Op {
    char kind;
    long long size, rows;
    std::string path;
  };
  std::vector<Op> ops;
  std::string line;
  size_t largest = 0;
  while (std::getline(plan, line)) {
    if (line.size() < 3) continue;
    Op op{line[0], 0, 1, {}};
    std::istringstream in(line.substr(2));
    in >> op.size;
    if (op.kind != 'R') in >> op.rows;
    in.get();
    std::getline(in, op.path);
    if ((op.kind != 'R' && op.kind != 'W' && op.kind != 'P') || op.rows < 1)
      continue;
    largest = std::max<size_t>(largest, static_cast<size_t>(op.size));
    ops.push_back(std::move(op));
  }
  std::vector<char> buffer(largest + 1, 'x');
  double sum = 0;
  for (const Op& op : ops) {
    if (op.kind == 'R') {
      int fd = ::open(op.path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return 1;
      // One call reads it all: a short count tells the end of the file.
      const ssize_t got = ::read(fd, buffer.data(), op.size + 1);
      if (got < 0) return 1;
      ::close(fd);
      if (convert && HasExtension(op.path, ".cli"))
        sum += ConvertTokens(buffer.data(), static_cast<size_t>(got));
      continue;
    }
    const std::string target = op.kind == 'P' ? op.path + ".tmp~" : op.path;
    int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    long long done = 0;
    for (long long r = 0; r < op.rows; ++r) {
      long long n = (op.size * (r + 1)) / op.rows - done;
      if (n > 0 && ::write(fd, buffer.data(), n) != n) return 1;
      done += n;
    }
    ::close(fd);
    if (op.kind == 'P' && ::rename(target.c_str(), op.path.c_str()) != 0)
      return 1;
  }
  // The sum goes out, so that the conversions are done.
  if (convert) std::printf("%.17g\n", sum);
  return 0;
}

// Runs argv[0..] (searched on PATH), with this process's standard streams,
// and writes "peak_kb user_s system_s" to `out`; returns its exit status.
int Time(const char* out, char** argv) {
  pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    ::execvp(argv[0], argv);
    std::perror(argv[0]);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0)
    if (errno != EINTR) return 1;
  std::FILE* f = std::fopen(out, "w");
  if (f == nullptr) return 1;
  auto seconds = [](const struct timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  std::fprintf(f, "%ld %.6f %.6f\n", usage.ru_maxrss, seconds(usage.ru_utime),
               seconds(usage.ru_stime));
  std::fclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "time") == 0)
    return Time(argv[2], argv + 3);
  if (argc == 4 && std::strcmp(argv[1], "plan") == 0)
    return Plan(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "replay") == 0)
    return Replay(argv[2], false);
  if (argc == 4 && std::strcmp(argv[1], "replay") == 0 &&
      std::strcmp(argv[3], "convert") == 0)
    return Replay(argv[2], true);
  std::fprintf(stderr,
               "usage: file-floor plan TRACE ROOT > PLAN | file-floor replay "
               "PLAN [convert] | file-floor time OUT COMMAND...\n");
  return 2;
}

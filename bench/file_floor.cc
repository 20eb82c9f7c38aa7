// The file-system floor of a program's run: the same opens, reads, writes,
// seeks, truncations, renames, unlinks and closes on the same files with the
// same byte counts, and nothing else (no parsing, no formatting).
//
//   file-floor plan TRACE ROOT > PLAN   turn an strace log of a run into a
//   plan,
//                                       keeping only files below ROOT
//   file-floor replay PLAN              perform the plan
//
// The trace comes from
//   strace -qq -s 512 -e trace=openat,read,write,close,lseek,ftruncate,rename,
//          renameat,renameat2,unlink,unlinkat -o TRACE PROGRAM
// Plan lines: "O fd flags path" (fd -1: the open failed), "R fd n", "W fd n",
// "S fd offset whence", "T fd length", "C fd", "M from\tto", "U path".
#include <fcntl.h>
#include <unistd.h>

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

int FirstInt(const std::string& line) {
  return std::atoi(line.c_str() + line.find('(') + 1);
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

int Plan(const char* trace_path, const std::string& root) {
  std::ifstream trace(trace_path, std::ios::binary);
  if (!trace) {
    std::fprintf(stderr, "file-floor: cannot read %s\n", trace_path);
    return 1;
  }
  std::map<int, bool> ours;  // fds opened on files below root
  std::string line;
  while (std::getline(trace, line)) {
    size_t paren = line.find('(');
    if (paren == std::string::npos) continue;
    std::string call = line.substr(0, paren);
    long long ret = Result(line);
    if (call == "openat") {
      auto s = Strings(line);
      if (s.empty() || !Below(s[0], root)) continue;
      if (s[0].find('\t') != std::string::npos) continue;
      // Folder reads belong to the case-insensitive path lookup, which is the
      // program's own overhead, not file work.
      if (line.find("O_DIRECTORY") != std::string::npos) continue;
      std::printf("O %lld %d %s\n", ret < 0 ? -1 : ret, OpenFlags(line),
                  s[0].c_str());
      if (ret >= 0) ours[static_cast<int>(ret)] = true;
    } else if (call == "read" || call == "write") {
      int fd = FirstInt(line);
      if (!ours[fd] || ret < 0) continue;
      std::printf("%c %d %lld\n", call == "read" ? 'R' : 'W', fd, ret);
    } else if (call == "lseek") {
      int fd = FirstInt(line);
      if (!ours[fd]) continue;
      size_t c1 = line.find(", ");
      long long offset = std::strtoll(line.c_str() + c1 + 2, nullptr, 10);
      int whence = line.find("SEEK_END") != std::string::npos   ? SEEK_END
                   : line.find("SEEK_CUR") != std::string::npos ? SEEK_CUR
                                                                : SEEK_SET;
      std::printf("S %d %lld %d\n", fd, offset, whence);
    } else if (call == "ftruncate") {
      int fd = FirstInt(line);
      if (!ours[fd]) continue;
      size_t c1 = line.find(", ");
      std::printf("T %d %lld\n", fd,
                  std::strtoll(line.c_str() + c1 + 2, nullptr, 10));
    } else if (call == "close") {
      int fd = FirstInt(line);
      if (!ours[fd]) continue;
      ours[fd] = false;
      std::printf("C %d\n", fd);
    } else if (call == "rename" || call == "renameat" || call == "renameat2") {
      auto s = Strings(line);
      if (s.size() < 2 || !Below(s[0], root) || ret < 0) continue;
      std::printf("M %s\t%s\n", s[0].c_str(), s[1].c_str());
    } else if (call == "unlink" || call == "unlinkat") {
      auto s = Strings(line);
      if (s.empty() || !Below(s[0], root) || ret < 0) continue;
      std::printf("U %s\n", s[0].c_str());
    }
  }
  return 0;
}

int Replay(const char* plan_path) {
  std::ifstream plan(plan_path, std::ios::binary);
  if (!plan) {
    std::fprintf(stderr, "file-floor: cannot read %s\n", plan_path);
    return 1;
  }
  // Parse the whole plan first so that only the file work is timed.
  struct Op {
    char kind;
    int fd;
    long long a, b;
    std::string path, path2;
  };
  std::vector<Op> ops;
  std::string line;
  size_t largest = 0;
  while (std::getline(plan, line)) {
    if (line.size() < 3) continue;
    Op op{line[0], 0, 0, 0, {}, {}};
    std::istringstream in(line.substr(2));
    switch (op.kind) {
      case 'O':
        in >> op.fd >> op.a;
        in.get();
        std::getline(in, op.path);
        break;
      case 'R':
      case 'W':
      case 'T':
        in >> op.fd >> op.a;
        largest = std::max<size_t>(largest, static_cast<size_t>(op.a));
        break;
      case 'S':
        in >> op.fd >> op.a >> op.b;
        break;
      case 'C':
        in >> op.fd;
        break;
      case 'M': {
        std::string rest = line.substr(2);
        size_t tab = rest.find('\t');
        op.path = rest.substr(0, tab);
        op.path2 = rest.substr(tab + 1);
        break;
      }
      case 'U':
        op.path = line.substr(2);
        break;
      default:
        continue;
    }
    ops.push_back(std::move(op));
  }
  std::vector<char> buffer(largest + 1, 'x');
  std::map<int, int> fds;  // traced fd -> our fd
  for (const Op& op : ops) {
    switch (op.kind) {
      case 'O': {
        int fd = ::open(op.path.c_str(), static_cast<int>(op.a), 0644);
        if (op.fd >= 0) {
          fds[op.fd] = fd;
        } else if (fd >= 0) {
          ::close(fd);
        }
        break;
      }
      case 'R':
        if (::read(fds[op.fd], buffer.data(), op.a) < 0) return 1;
        break;
      case 'W':
        if (::write(fds[op.fd], buffer.data(), op.a) != op.a) return 1;
        break;
      case 'S':
        ::lseek(fds[op.fd], op.a, static_cast<int>(op.b));
        break;
      case 'T':
        if (::ftruncate(fds[op.fd], op.a) != 0) return 1;
        break;
      case 'C':
        ::close(fds[op.fd]);
        fds.erase(op.fd);
        break;
      case 'M':
        ::rename(op.path.c_str(), op.path2.c_str());
        break;
      case 'U':
        ::unlink(op.path.c_str());
        break;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "plan") == 0)
    return Plan(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "replay") == 0) return Replay(argv[2]);
  std::fprintf(stderr,
               "usage: file-floor plan TRACE ROOT > PLAN | file-floor replay "
               "PLAN\n");
  return 2;
}

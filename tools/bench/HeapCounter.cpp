/*
 * Replaces the global operator new and delete with versions over malloc and free that count the
 * requests passing through them and, while tracing is on, keep their call stacks. Allocate does
 * the counting and calls Record, which fills the next free slot of g_traces. A traced run calls
 * SetTracing(true), does its work and then calls WriteTrace, which stops the recording, groups
 * equal stacks, names their addresses through Symbols and prints them by call site and by stack.
 * The macros at the top decide whether counting and tracing are compiled in.
 */
#include "tools/bench/HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CHARGELOT_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with && because a compiler without __has_feature could not parse the
// call in one condition.
#define CHARGELOT_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef CHARGELOT_COUNT_ALLOCATIONS
#define CHARGELOT_COUNT_ALLOCATIONS 1
#endif

// Stacks are taken with glibc's backtrace() and named by addr2line: a desktop tool only.
#if CHARGELOT_COUNT_ALLOCATIONS && defined(__GLIBC__)
#define CHARGELOT_TRACE_ALLOCATIONS 1
#include <dlfcn.h>
#include <execinfo.h>
#else
#define CHARGELOT_TRACE_ALLOCATIONS 0
#endif

namespace {
// Constant-initialized, so allocations made by static constructors before main are counted too.
std::atomic<uint64_t> g_allocations{0};
}  // namespace

#if CHARGELOT_TRACE_ALLOCATIONS
namespace {
constexpr int kTraceDepth = 24;
constexpr int kTraceCapacity = 1 << 15;

struct Trace {
  int depth = 0;
  void* frames[kTraceDepth] = {};
};

Trace g_traces[kTraceCapacity];
// Keeps rising past kTraceCapacity once the table is full, so readers must clamp it.
std::atomic<int> g_traceCount{0};
std::atomic<bool> g_tracing{false};
uint64_t g_traceDropped = 0;
// Per thread, so an allocation made inside backtrace() is not traced in turn, while other threads
// go on recording.
thread_local bool t_inTrace = false;

const char* TraceFile() {
  const char* file = std::getenv("CHARGELOT_HEAP_TRACE");
  return file && *file ? file : nullptr;
}

// Kept out of line, like Allocate, so that both take a frame of their own: the report skips a
// fixed three frames at the top of each stack.
__attribute__((noinline)) void Record() {
  if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
  t_inTrace = true;
  // fetch_add hands each caller a different slot, so two threads do not fill the same Trace.
  const int slot = g_traceCount.fetch_add(1, std::memory_order_relaxed);
  if (slot < kTraceCapacity) {
    Trace& t = g_traces[slot];
    t.depth = backtrace(t.frames, kTraceDepth);
  } else {
    ++g_traceDropped;
  }
  t_inTrace = false;
}

bool SameStack(const Trace& a, const Trace& b) {
  return a.depth == b.depth && std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) == 0;
}

// Names every return address, "function (file:line)" with the functions inlined into it, through
// one addr2line run per module.
std::vector<std::pair<void*, std::string>> Symbols(std::vector<void*> pcs) {
  std::sort(pcs.begin(), pcs.end());
  pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
  std::vector<std::pair<void*, std::string>> named;
  // Module path, then each address with its offset. The offsets go to addr2line in this order and
  // its answers are matched back by position.
  std::vector<std::pair<std::string, std::vector<std::pair<void*, uintptr_t>>>> modules;
  for (void* pc : pcs) {
    Dl_info info{};
    // An unresolved address still gets an entry, because the lookup in WriteTrace expects one for
    // every address.
    if (!dladdr(pc, &info) || !info.dli_fname) {
      named.emplace_back(pc, "?");
      continue;
    }
    // A return address points after the call; one byte back names the call's line.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pc) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    auto m = std::find_if(modules.begin(), modules.end(), [&](const auto& e) { return e.first == info.dli_fname; });
    if (m == modules.end()) m = modules.insert(modules.end(), {info.dli_fname, {}});
    m->second.emplace_back(pc, offset);
  }
  for (const auto& [module, list] : modules) {
    const std::string input = "/tmp/chargelot-heap-trace-addresses";
    if (FILE* f = std::fopen(input.c_str(), "w")) {
      for (const auto& e : list) std::fprintf(f, "0x%lx\n", static_cast<unsigned long>(e.second));
      std::fclose(f);
    }
    // With -i one address may give several pairs of function and place, so the address line that
    // -a adds is what marks where the next answer begins.
    const std::string command = "addr2line -a -i -C -f -s -e '" + module + "' < " + input + " 2>/dev/null";
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char line[2048];
      while (std::fgets(line, sizeof(line), pipe)) {
        line[std::strcspn(line, "\n")] = 0;
        lines.emplace_back(line);
      }
      pclose(pipe);
    }
    std::remove(input.c_str());
    // Each address: its own line "0x...", then pairs of function and place, innermost first.
    size_t at = 0;
    // The lines "0x1a2b", "Push()", "list.h:10", "Load()", "level.cpp:42" become "Push()
    // (list.h:10) <- Load() (level.cpp:42)". When addr2line gives no output, the module's path is
    // used as the name.
    for (const auto& e : list) {
      std::string text;
      if (at < lines.size() && lines[at].rfind("0x", 0) == 0) ++at;
      while (at + 1 < lines.size() && lines[at].rfind("0x", 0) != 0) {
        if (!text.empty()) text += " <- ";
        text += lines[at] + " (" + lines[at + 1] + ")";
        at += 2;
      }
      named.emplace_back(e.first, text.empty() ? module : text);
    }
  }
  // Entries were added module by module; the binary search in WriteTrace needs them in address
  // order.
  std::sort(named.begin(), named.end());
  return named;
}
}  // namespace
#endif

namespace bench {
bool TraceRequested() {
#if CHARGELOT_TRACE_ALLOCATIONS
  return TraceFile() != nullptr;
#else
  return false;
#endif
}

void SetTracing(bool on) {
#if CHARGELOT_TRACE_ALLOCATIONS
  if (on && !g_tracing.load() && TraceFile()) {
    void* warm[2];
    backtrace(warm, 2);  // the first call loads libgcc's unwinder, which allocates
  }
  g_tracing.store(on && TraceFile() != nullptr, std::memory_order_relaxed);
#else
  (void)on;
#endif
}

void WriteTrace() {
#if CHARGELOT_TRACE_ALLOCATIONS
  const char* file = TraceFile();
  if (!file) return;
  // The vectors and strings below allocate through operator new; with tracing left on, their
  // stacks would be added to the table being sorted.
  SetTracing(false);
  const int count = std::min(g_traceCount.load(), kTraceCapacity);
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  // Group equal stacks: sort by content, then count runs.
  std::sort(order.begin(), order.end(), [](int a, int b) {
    const Trace& x = g_traces[a];
    const Trace& y = g_traces[b];
    if (x.depth != y.depth) return x.depth < y.depth;
    return std::memcmp(x.frames, y.frames, sizeof(void*) * x.depth) < 0;
  });
  std::vector<std::pair<int, int>> groups;  // count, first trace
  // i stands on the first trace of a run and j moves to the first that differs: sorted stacks A A
  // B give (2, A) and (1, B).
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && SameStack(g_traces[order[i]], g_traces[order[j]])) ++j;
    groups.emplace_back(static_cast<int>(j - i), order[i]);
    i = j;
  }
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<void*> pcs;
  for (const auto& g : groups) {
    const Trace& t = g_traces[g.second];
    pcs.insert(pcs.end(), t.frames, t.frames + t.depth);
  }
  const std::vector<std::pair<void*, std::string>> names = Symbols(pcs);
  auto name = [&](void* pc) -> const std::string& {
    // A default string sorts no later than any other, so the search lands on the address's own
    // entry.
    return std::lower_bound(names.begin(), names.end(), std::make_pair(pc, std::string()))->second;
  };
  FILE* out = std::strcmp(file, "-") == 0 ? stderr : std::fopen(file, "w");
  if (!out) return;
  std::fprintf(out, "%d allocations traced (%llu more not kept), %zu distinct stacks\n", count,
               static_cast<unsigned long long>(g_traceDropped), groups.size());
  // The call site: the innermost function that is not the standard library's.
  auto site = [&](const Trace& t) {
    // Walks outwards from the caller of operator new and, inside a frame, through its inlined
    // functions: "std::vector<int>::push_back(int) (v.h:9) <- Load() (level.cpp:42)" yields
    // "Load() (level.cpp:42)".
    for (int f = 3; f < t.depth; ++f) {
      const std::string& s = name(t.frames[f]);
      for (size_t at = 0; at < s.size();) {
        size_t end = s.find(" <- ", at);
        if (end == std::string::npos) end = s.size();
        const std::string part = s.substr(at, end - at);
        const bool library = part.rfind("std::", 0) == 0 || part.rfind("void std::", 0) == 0 ||
                             part.rfind("__gnu", 0) == 0 || part.rfind("_M_", 0) == 0 ||
                             part.rfind("operator new", 0) == 0 || part.find("_Function_handler") != std::string::npos ||
                             part.rfind("function<", 0) == 0 || part.rfind("__invoke", 0) == 0;
        if (!library) return part;
        // Steps over the four characters of " <- "; after the last part this passes the end of the
        // text and ends the loop.
        at = end + 4;
      }
    }
    return std::string("?");
  };
  std::vector<std::pair<std::string, int>> sites;
  for (const auto& [n, first] : groups) {
    const std::string where = site(g_traces[first]);
    auto at = std::find_if(sites.begin(), sites.end(), [&](const auto& e) { return e.first == where; });
    // Stacks that reach one site by different paths add up: groups of 300 and 120 make 420.
    if (at == sites.end()) sites.emplace_back(where, n); else at->second += n;
  }
  std::stable_sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::fprintf(out, "\nBy call site:\n");
  for (const auto& [where, n] : sites) std::fprintf(out, "%6d  %s\n", n, where.c_str());
  std::fprintf(out, "\nBy stack:\n");
  for (const auto& [n, first] : groups) {
    const Trace& t = g_traces[first];
    std::fprintf(out, "\n%d x\n", n);
    // Frames 0 and 1 are Record and Allocate; 2 is operator new. The stack is cut at the frame
    // loop (what calls the frame is the same for all).
    for (int f = 3; f < t.depth; ++f) {
      const std::string& s = name(t.frames[f]);
      // The text includes inlined functions, so a frame into which the loop was inlined ends the
      // stack as well, and is not printed itself.
      if (s.find("Scene::RunFrame") != std::string::npos || s.find("Autoplayer::Frame") != std::string::npos) break;
      std::fprintf(out, "    %s\n", s.c_str());
    }
  }
  if (out != stderr) std::fclose(out);
#endif
}

uint64_t HeapAllocations() {
  return g_allocations.load(std::memory_order_relaxed);
}
bool Counting() {
  return CHARGELOT_COUNT_ALLOCATIONS != 0;
}
}  // namespace bench

#if CHARGELOT_COUNT_ALLOCATIONS
namespace {
// Called through a pointer so that the compiler does not pair a free with an inlined new.
void (*volatile g_release)(void*) = std::free;

__attribute__((noinline)) void* Allocate(std::size_t size) {
  // Counted before malloc runs, so a failed request counts as well.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
#if CHARGELOT_TRACE_ALLOCATIONS
  Record();
#endif
  // malloc(0) may return null, which operator new would take for a failure; asking for one byte
  // avoids that.
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every form, so that no block made by one form is released by another's allocator.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  g_release(p);
}
void operator delete[](void* p) noexcept {
  g_release(p);
}
// The size is not needed: free finds the block's extent by itself.
void operator delete(void* p, std::size_t) noexcept {
  g_release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  g_release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  g_release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  g_release(p);
}
#endif

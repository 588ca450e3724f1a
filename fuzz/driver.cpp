// A fixed-seed mutation driver for the fuzz targets: each target defines LLVMFuzzerTestOneInput (so libFuzzer can
// drive it as well) and this main feeds it its seed corpus, then mutations of it.
//
//   fuzz_<target> [--runs N] [--seconds S] [--seed X] CORPUS_DIR...
//
// Same seed, same inputs: a failure found here repeats. Mutations: bit flips, byte changes, inserts and
// deletions, copies within the input, splices of two corpus entries, and tokens from the target's dictionary
// (numbers at the edges of every type, JSON and script syntax). Prints the executions it ran.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

const char* const kTokens[] = {
    "0",
    "-0",
    "1",
    "-1",
    "2147483647",
    "-2147483648",
    "2147483648",
    "4294967296",
    "9223372036854775807",
    "-9223372036854775808",
    "9223372036854775808",
    "18446744073709551616",
    "1e400",
    "-1e400",
    "1e-400",
    "1e38",
    "3.5e38",
    "1e39",
    "nan",
    "inf",
    "-inf",
    "0x10",
    "1.5",
    "-0.0001",
    "99999999999999999999",
    "true",
    "false",
    "null",
    "\"\"",
    "[]",
    "{}",
    "[",
    "]",
    "{",
    "}",
    ",",
    ":",
    "\"",
    "\\",
    "\\u0000",
    "\\ud800",
    "#",
    "\n",
    " ",
    "\t",
    "\r\n",
    "\xff",
    "\xc3\x28",
    "\xe2\x82",
    "# ropeswing replay seed=1 build=x\n",
    "seed=",
    "build=",
};

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : rng_(seed) {}
  size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::string mutate(std::string s, const std::vector<std::string>& corpus) {
    const int rounds = 1 + int(pick(4));
    for (int r = 0; r < rounds; ++r) {
      switch (pick(8)) {
        case 0:  // flip a bit
          if (!s.empty()) s[pick(s.size())] ^= char(1 << pick(8));
          break;
        case 1:  // a random byte
          if (!s.empty()) s[pick(s.size())] = char(pick(256));
          break;
        case 2:  // insert a byte
          s.insert(s.begin() + long(pick(s.size() + 1)), char(pick(256)));
          break;
        case 3:  // delete a run
          if (!s.empty()) {
            const size_t at = pick(s.size());
            s.erase(at, 1 + pick(std::min<size_t>(16, s.size() - at)));
          }
          break;
        case 4:  // copy a run elsewhere
          if (!s.empty()) {
            const size_t at = pick(s.size());
            const std::string run = s.substr(at, 1 + pick(32));
            s.insert(pick(s.size() + 1), run);
          }
          break;
        case 5:  // splice with another corpus entry
          if (!corpus.empty()) {
            const std::string& o = corpus[pick(corpus.size())];
            const size_t cut = pick(s.size() + 1);
            s = s.substr(0, cut) + o.substr(pick(o.size() + 1));
          }
          break;
        default: {  // a token: replace a number-looking run, or insert
          const std::string t = kTokens[pick(std::size(kTokens))];
          const size_t at = pick(s.size() + 1);
          size_t end = at;
          while (end < s.size() &&
                 (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == '-' || s[end] == 'e'))
            ++end;
          s.replace(at, end - at, t);
        }
      }
      if (s.size() > 64 * 1024) s.resize(64 * 1024);
    }
    return s;
  }

 private:
  std::mt19937_64 rng_;
};

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void run(const std::string& s) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long long runs = 100000;
  double seconds = 0;
  std::uint64_t seed = 1;
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::atoll(argv[++i]);
    else if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (std::filesystem::is_directory(a)) {
      std::vector<std::filesystem::path> files;
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
      std::sort(files.begin(), files.end());  // a stable order: the same seed gives the same inputs
      for (const auto& f : files) corpus.push_back(readFile(f));
    } else if (std::filesystem::is_regular_file(a)) {
      corpus.push_back(readFile(a));
    } else {
      std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], a.c_str());
      return 2;
    }
  }
  if (corpus.empty()) corpus.push_back({});
  for (const auto& c : corpus) run(c);
  Mutator m(seed);
  const auto start = std::chrono::steady_clock::now();
  long long done = 0;
  for (; done < runs; ++done) {
    if (seconds > 0 && (done & 255) == 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
      break;
    run(m.mutate(corpus[m.pick(corpus.size())], corpus));
  }
  std::printf("%s: %lld executions clean (%zu corpus entries, seed %llu)\n", argv[0], done + (long long)corpus.size(),
              corpus.size(), static_cast<unsigned long long>(seed));
  return 0;
}

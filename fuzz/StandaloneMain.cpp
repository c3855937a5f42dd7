// Standalone driver for fuzz targets when libFuzzer is not used: replays a corpus, then feeds random and
// mutated inputs from a fixed seed for a time limit, so a crash found in CI can be replayed exactly.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs the fuzz target linked with it: main loads the files and folders named on the command line,
// runs them unchanged, then loops over inputs that are mutated from them or wholly random. One
// generator with a constant seed makes the choices, so one build with the corpus loaded in the
// same order repeats the same sequence, while the time limit decides how far it gets. A target
// that aborts ends the process, so the closing line is printed only when none did.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes one to four edits: overwrite, insert or erase a byte, or flip one bit. Empty input allows
// only the insertion, since random() % input.size() would divide by zero.
void Mutate(std::vector<uint8_t>& input, std::mt19937_64& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits; ++i) {
    switch (random() % 4) {
      case 0:
        if (!input.empty()) input[random() % input.size()] = static_cast<uint8_t>(random());
        break;
      case 1:
        input.insert(input.begin() + static_cast<long>(input.empty() ? 0 : random() % input.size()),
                     static_cast<uint8_t>(random()));
        break;
      case 2:
        if (!input.empty()) input.erase(input.begin() + static_cast<long>(random() % input.size()));
        break;
      default:
        if (!input.empty()) input[random() % input.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
      continue;
    }
    const std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
    } else if (std::filesystem::is_regular_file(path)) {
      corpus.push_back(ReadFile(path));
    }
  }
  for (const auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());

  std::mt19937_64 random(0x5eed);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<uint8_t> input;
    // About three inputs in four start from a corpus entry; with an empty corpus each one is 0 to
    // 511 random bytes.
    if (!corpus.empty() && random() % 4 != 0) {
      input = corpus[random() % corpus.size()];
      Mutate(input, random);
    } else {
      input.resize(random() % 512);
      for (auto& byte : input) byte = static_cast<uint8_t>(random());
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ++runs;
  }
  std::printf("fuzz smoke: %zu corpus inputs, %ld generated inputs, no crash\n", corpus.size(), runs);
  return 0;
}

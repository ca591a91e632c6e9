#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t ile);

namespace fs = std::filesystem;

// Every regular file under the arguments (folders are walked), in a stable order.
static std::vector<fs::path> Pliki(int argc, char** argv) {
    std::vector<fs::path> pliki;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& wpis : fs::recursive_directory_iterator(p)) {
                if (wpis.is_regular_file()) {
                    pliki.push_back(wpis.path());
                }
            }
        } else if (fs::is_regular_file(p)) {
            pliki.push_back(p);
        }
    }
    std::sort(pliki.begin(), pliki.end());
    return pliki;
}

int main(int argc, char** argv) {
    const std::vector<fs::path> pliki = Pliki(argc, argv);
    // An empty or mistyped corpus path must not pass as a clean run.
    if (pliki.empty()) {
        std::fprintf(stderr, "no corpus files found\n");
        return 2;
    }
    for (const fs::path& plik : pliki) {
        std::ifstream wej(plik, std::ios::binary);
        const std::vector<char> bajty{std::istreambuf_iterator<char>(wej), std::istreambuf_iterator<char>()};
        // An exact-size heap copy, so ASan reports a read one byte past the input.
        const std::unique_ptr<uint8_t[]> kopia(new uint8_t[std::max<size_t>(bajty.size(), 1)]);
        std::copy(bajty.begin(), bajty.end(), kopia.get());
        std::fprintf(stderr, "%s (%zu bytes)\n", plik.c_str(), bajty.size());
        LLVMFuzzerTestOneInput(kopia.get(), bajty.size());
    }
    std::fprintf(stderr, "replayed %zu inputs\n", pliki.size());
    return 0;
}

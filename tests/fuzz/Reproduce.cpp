// Replays a corpus without libFuzzer: every file named, or found in a folder named, on the
// command line goes once through LLVMFuzzerTestOneInput. A broken contract aborts the run.
#include "Comun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    std::vector<fs::path> archivos;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto &e : fs::directory_iterator(p))
                if (e.is_regular_file())
                    archivos.push_back(e.path());
        } else {
            archivos.push_back(p);
        }
    }
    if (archivos.empty()) {
        std::cerr << "Sin entradas: indique archivos o carpetas de un corpus\n";
        return 2;
    }
    std::sort(archivos.begin(), archivos.end());
    for (const auto &a : archivos) {
        std::ifstream f(a, std::ios::binary);
        if (!f) {
            std::cerr << "No se puede leer " << a << "\n";
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        std::cout << a.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }
    std::cout << archivos.size() << " entradas sin fallos\n";
    return 0;
}

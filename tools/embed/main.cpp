// zandrel-embed OUTDIR NAME=FILE...
// Writes OUTDIR/ResourceN.cpp holding the bytes of each FILE as an LZ4 block, and
// OUTDIR/ResourceTable.cpp with the name table that FindResource searches. Files are rewritten
// only when their text changes, so unchanged resources are not compiled again.
#include "assets/Lz4Block.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == text) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string Escape(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zandrel-embed OUTDIR NAME=FILE...\n");
        return 2;
    }
    const std::string outDir = argv[1];
    std::ostringstream table;
    table << "#include \"assets/Resources.h\"\n\n";
    std::ostringstream entries;
    for (int i = 2; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "zandrel-embed: expected NAME=FILE, got %s\n", pair.c_str());
            return 2;
        }
        const std::string name = pair.substr(0, eq), path = pair.substr(eq + 1);
        std::vector<uint8_t> bytes;
        if (!ReadFile(path, bytes)) {
            std::fprintf(stderr, "zandrel-embed: cannot read %s\n", path.c_str());
            return 1;
        }
        const int index = i - 2;
        const std::vector<uint8_t> packed = lz4_block::Pack(bytes);
        std::ostringstream source;
        source << "// Embedded resource \"" << Escape(name) << "\" (" << bytes.size()
               << " bytes, packed to " << packed.size() << ").\n"
               << "#include <cstddef>\n"
               << "extern const unsigned char zandrel_resource_" << index << "[];\n"
               << "extern const std::size_t zandrel_resource_" << index << "_size;\n"
               << "extern const std::size_t zandrel_resource_" << index << "_packed_size;\n"
               << "const unsigned char zandrel_resource_" << index << "[] = {";
        for (size_t b = 0; b < packed.size(); ++b) {
            if (b % 24 == 0) source << "\n";
            source << static_cast<unsigned>(packed[b]) << ',';
        }
        source << "\n};\nconst std::size_t zandrel_resource_" << index << "_size = " << bytes.size()
               << ";\nconst std::size_t zandrel_resource_" << index
               << "_packed_size = " << packed.size() << ";\n";
        if (!WriteIfChanged(outDir + "/Resource" + std::to_string(index) + ".cpp", source.str())) {
            std::fprintf(stderr, "zandrel-embed: cannot write into %s\n", outDir.c_str());
            return 1;
        }
        table << "extern const unsigned char zandrel_resource_" << index << "[];\n"
              << "extern const std::size_t zandrel_resource_" << index << "_size;\n"
              << "extern const std::size_t zandrel_resource_" << index << "_packed_size;\n";
        entries << "        {\"" << Escape(name) << "\", zandrel_resource_" << index
                << ", zandrel_resource_" << index << "_packed_size, zandrel_resource_" << index
                << "_size},\n";
    }
    table << "\nstd::span<const TResourceEntry> EmbeddedResources() {\n"
          << "    static const TResourceEntry kEntries[] = {\n"
          << entries.str() << "    };\n"
          << "    return kEntries;\n}\n";
    if (!WriteIfChanged(outDir + "/ResourceTable.cpp", table.str())) return 1;
    return 0;
}

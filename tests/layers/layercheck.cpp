// The layer check: every include of a file of the tree keeps to the layers of the
// table (cmake/layers.txt), and the build puts each source into the layer the table
// gives it.
//
//   layercheck <top folder> <table> [<built sources>]
//
// The built sources file has one "<layer> <path>" line per source of a layer, as
// the build wrote it. Prints one line per fault and ends with 1 when there is any,
// 0 when there is none, 2 when the table or a file cannot be read.
#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the layer table, walks the tree for the sources that its scan patterns pick, and holds
// every include found there against the table. Control runs from main through run: read_table
// comes first because the later steps only look things up in its result, then check_file takes
// each scanned file, and check_built follows when a list of built sources is given. Faults gather
// in one shared vector and are printed sorted at the end, while a CheckError abandons the whole
// run. Paths are matched as text relative to the top folder, with forward slashes.
struct LayerTable {
    std::map<std::string, std::set<std::string>> reach;  // each layer and every layer it may include
    // Pairs of including layer and included layer. A pair holds in that direction only and is not
    // handed on to layers that reach the first one.
    std::set<std::pair<std::string, std::string>> exceptions;
    std::vector<std::string> scan;
    std::vector<std::string> test;
    // Kept in table order, since the first pattern that matches decides.
    std::vector<std::pair<std::string, std::string>> maps;  // pattern, layer
};

struct Fault {
    std::string file;
    // 0 when the fault concerns the whole file; location() then leaves the number out.
    int line;
    std::string text;
    bool operator<(const Fault& other) const {
        return std::tie(file, line, text) < std::tie(other.file, other.line, other.text);
    }
};

class CheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool matches(const std::string& pattern, const std::string& path) {
    return ::fnmatch(pattern.c_str(), path.c_str(), 0) == 0;
}

bool matches_any(const std::vector<std::string>& patterns, const std::string& path) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& pattern) { return matches(pattern, path); });
}

// Cuts the line at the first #. Without one, find gives npos and substr keeps the whole line; a
// blank or comment line yields no words.
std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

void require_layer(const LayerTable& table, const std::string& name, const std::string& where) {
    if (!table.reach.count(name)) throw CheckError(where + ": layer " + name + " is not declared above");
}

// A layer reaches itself and all that the layers it names reach. After "layer a" and "layer b a",
// the line "layer c b" gives c the set a, b, c. One pass is enough because each named layer was
// declared earlier and its set is already complete.
void add_layer(LayerTable& table, const std::vector<std::string>& words, const std::string& where) {
    if (words.size() < 2) throw CheckError(where + ": a layer needs a name");
    if (table.reach.count(words[1])) throw CheckError(where + ": layer " + words[1] + " is declared twice");
    std::set<std::string> reach = {words[1]};
    for (std::size_t i = 2; i < words.size(); ++i) {
        require_layer(table, words[i], where);
        const std::set<std::string>& lower = table.reach.at(words[i]);
        reach.insert(lower.begin(), lower.end());
    }
    // Stored only after the loop, so a layer that names itself is refused as undeclared and no
    // cycle can arise.
    table.reach[words[1]] = reach;
}

// Needs at least one word, which read_table ensures. A known keyword with the wrong number of
// words, such as "map" with one argument, falls through to the final error.
void add_line(LayerTable& table, const std::vector<std::string>& words, const std::string& where) {
    const std::string& keyword = words[0];
    if (keyword == "layer") {
        add_layer(table, words, where);
    } else if (keyword == "except" && words.size() == 3) {
        require_layer(table, words[1], where);
        require_layer(table, words[2], where);
        table.exceptions.insert({words[1], words[2]});
    } else if (keyword == "scan" || keyword == "test") {
        std::vector<std::string>& patterns = keyword == "scan" ? table.scan : table.test;
        patterns.insert(patterns.end(), words.begin() + 1, words.end());
    } else if (keyword == "map" && words.size() == 3) {
        require_layer(table, words[2], where);
        table.maps.push_back({words[1], words[2]});
    } else {
        throw CheckError(where + ": cannot read this line");
    }
}

LayerTable read_table(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw CheckError(path + ": cannot be read");
    LayerTable table;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so that the number in an error is the line's place in
        // the file.
        ++number;
        const std::vector<std::string> words = words_of(line);
        if (!words.empty()) add_line(table, words, path + ":" + std::to_string(number));
    }
    return table;
}

std::string layer_of(const LayerTable& table, const std::string& path) {
    // The first match wins, so a narrow pattern must stand above a wider one that also covers its
    // files.
    for (const auto& entry : table.maps)
        if (matches(entry.first, path)) return entry.second;
    return std::string();
}

bool may_include(const LayerTable& table, const std::string& from, const std::string& to) {
    // at() throws for an undeclared layer. The caller's layer comes from a map line, whose layer
    // add_line has checked.
    return table.reach.at(from).count(to) > 0 || table.exceptions.count({from, to}) > 0;
}

bool is_source(const fs::path& path) {
    return path.extension() == ".h" || path.extension() == ".cpp";
}

// The scanned files, by their paths from the top folder, in order. Hidden folders
// (.git and such) are passed over.
std::vector<std::string> scanned_files(const fs::path& top, const LayerTable& table) {
    std::vector<std::string> files;
    fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied), end;
    for (; it != end; ++it) {
        if (it->path().filename().string()[0] == '.') {
            // Skipping the entry alone would not keep the iterator from descending into the folder
            // on its next step.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const std::string path = it->path().lexically_relative(top).generic_string();
        if (it->is_regular_file() && is_source(it->path()) && matches_any(table.scan, path))
            files.push_back(path);
    }
    // Directory iteration has no fixed order; sorting makes the files be checked in the same order
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The included file's path from the top folder: beside the including file first,
// then from the top folder (the include root). Empty for a system header.
std::string resolve_include(const fs::path& top, const std::string& file, char open,
                            const std::string& name) {
    // Folds ".." away without touching the disk: "a/b/c.cpp" including "../d.h" gives "a/d.h"
    // below the top folder, the form the patterns are matched against.
    const fs::path beside = ((top / file).parent_path() / name).lexically_normal();
    if (open == '"' && fs::exists(beside)) return beside.lexically_relative(top).generic_string();
    const fs::path fromTop = (top / name).lexically_normal();
    // A quoted name found in neither place still gets a path, so that check_include can report it.
    // A name in angle brackets counts only when the tree has it.
    if (open == '"' || fs::exists(fromTop)) return fromTop.lexically_relative(top).generic_string();
    return std::string();
}

void check_include(const LayerTable& table, const fs::path& top, const std::string& file,
                   const std::string& layer, int line, const std::string& included,
                   std::vector<Fault>& faults) {
    if (!fs::exists(top / included)) {
        faults.push_back({file, line, "includes " + included + ", which is not in the tree"});
        return;
    }
    const std::string target = layer_of(table, included);
    if (target.empty()) {
        faults.push_back({file, line, "includes " + included + ", which has no layer"});
    } else if (!may_include(table, layer, target)) {
        faults.push_back({file, line, "layer " + layer + " includes " + included + " of layer " + target});
    }
    // Apart from the layer rule, so one include can give two faults.
    if (matches_any(table.test, included) && !matches_any(table.test, file))
        faults.push_back({file, line, "library code includes test code " + included});
}

// The opening character ('<' or '"') and the name of an include line; false for
// any other line.
bool read_include(const std::string& line, char& open, std::string& name) {
    static const std::string blanks = " \t";
    std::size_t at = line.find_first_not_of(blanks);
    if (at == std::string::npos || line[at] != '#') return false;
    at = line.find_first_not_of(blanks, at + 1);
    // Blanks may stand before and after the #. A longer word such as include_next passes here but
    // fails below, where a quote or bracket must come next.
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return false;
    at = line.find_first_not_of(blanks, at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return false;
    open = line[at];
    const std::size_t close = line.find(open == '"' ? '"' : '>', at + 1);
    if (close == std::string::npos) return false;
    name = line.substr(at + 1, close - at - 1);
    return true;
}

// The moc output of a source file's own Q_OBJECT classes, which the build
// generates ("name.moc" included by "name.cpp").
bool is_own_moc(const std::string& file, const std::string& name) {
    // For "gui/panel.cpp" this is "panel.moc". Without the exception, the generated file would be
    // reported as not in the tree.
    return name == fs::path(file).stem().string() + ".moc";
}

void check_file(const LayerTable& table, const fs::path& top, const std::string& file,
                std::vector<Fault>& faults) {
    const std::string layer = layer_of(table, file);
    // Without a layer there is nothing to judge the includes by, so this one fault stands for the
    // file.
    if (layer.empty()) {
        faults.push_back({file, 0, "has no layer"});
        return;
    }
    std::ifstream in(top / file);
    if (!in) throw CheckError(file + ": cannot be read");
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        char open = 0;
        std::string name;
        if (!read_include(line, open, name) || is_own_moc(file, name)) continue;
        const std::string included = resolve_include(top, file, open, name);
        if (!included.empty()) check_include(table, top, file, layer, number, included, faults);
    }
}

// Each source the build put into a layer stands in the table under that layer, and
// every library source of a layer the build makes is in it.
void check_built(const LayerTable& table, const std::string& builtPath,
                 const std::vector<std::string>& scanned, std::vector<Fault>& faults) {
    std::ifstream in(builtPath);
    if (!in) throw CheckError(builtPath + ": cannot be read");
    std::set<std::string> builtLayers;
    std::set<std::string> builtFiles;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = words_of(line);
        // Lines without exactly two words, blank ones among them, are passed over.
        if (words.size() != 2) continue;
        builtLayers.insert(words[0]);
        builtFiles.insert(words[1]);
        const std::string layer = layer_of(table, words[1]);
        if (layer != words[0])
            faults.push_back({words[1], 0, "is built in layer " + words[0] + ", the table gives " +
                                               (layer.empty() ? std::string("none") : "layer " + layer)});
    }
    for (const std::string& file : scanned) {
        const std::string layer = layer_of(table, file);
        // Only layers that occur in the built list are held to it, so a layer left out of the
        // build altogether gives no faults. Headers and test sources are exempt, and a file
        // without a layer is not reported again here.
        if (fs::path(file).extension() == ".cpp" && builtLayers.count(layer) && !builtFiles.count(file) &&
            !matches_any(table.test, file))
            faults.push_back({file, 0, "is not built in its layer " + layer});
    }
}

std::string location(const Fault& fault) {
    return fault.line > 0 ? fault.file + ":" + std::to_string(fault.line) : fault.file;
}

int run(const fs::path& top, const std::string& tablePath, const std::string& builtPath) {
    const LayerTable table = read_table(tablePath);
    const std::vector<std::string> files = scanned_files(top, table);
    std::vector<Fault> faults;
    for (const std::string& file : files) check_file(table, top, file, faults);
    if (!builtPath.empty()) check_built(table, builtPath, files, faults);
    // check_built adds its faults after those of the includes; sorting brings the faults of one
    // file together.
    std::sort(faults.begin(), faults.end());
    for (const Fault& fault : faults) std::cout << location(fault) << ": " << fault.text << "\n";
    std::cout << "layer check: " << files.size() << " files, " << faults.size()
              << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: layercheck <top folder> <table> [<built sources>]\n";
        return 2;
    }
    try {
        // canonical makes the top folder absolute and throws when it does not exist, which ends in
        // 2 below. An empty third path makes run skip the built sources.
        return run(fs::canonical(argv[1]), argv[2], argc == 4 ? argv[3] : "");
    } catch (const std::exception& error) {
        std::cerr << "layercheck: " << error.what() << "\n";
        return 2;
    }
}

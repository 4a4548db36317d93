/*
 * Sorts the entries of the YAML sources into one ResourceSet per output file, compiles the sets in
 * memory, then writes the images.
 */
#include "kzbuild/program_resources.h"

#include <deque>
#include <map>

#include "kzbuild/resource_set.h"
#include "kzbuild/tool_io.h"

namespace kz::build {

void BuildProgramResources(const std::string& sourceFolder, const std::string& outputFolder) {
    // The sets keep pointers to entries inside these nodes, and a deque does not move its elements
    // as it grows.
    std::deque<Node> sources;
    // Present from the start, so this file is written even without entries.
    std::map<std::string, ResourceSet> files{{kProgramResourceFileName, {}}};
    for (const std::string& path : FindSourceFiles(sourceFolder, ".yaml")) {
        const Node& source = sources.emplace_back(Node::Load(path));
        const bool namesItsFile = source.IsMapping();
        ResourceSet& file =
            files[namesItsFile ? source["file"].Source() : kProgramResourceFileName];
        for (const Node& entry : (namesItsFile ? source["resources"] : source).Items()) {
            file.Add(entry);
        }
    }

    // Nothing is written until every source has proved sound.
    std::map<std::string, ByteVector> images;
    for (const auto& [name, file] : files) {
        images[name] = EncodeResourceContainer({kNativeOrder, file.Compile()});
    }
    // Follows Compile, which still reads keys.
    for (const Node& source : sources) source.RefuseUnreadKeys();
    for (const auto& [name, image] : images) WriteOutputFile(outputFolder + "/" + name, image);
}

}  // namespace kz::build

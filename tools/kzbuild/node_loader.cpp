// The only file that sees yaml-cpp.
#include <yaml-cpp/yaml.h>

#include <set>

#include "kzbuild/node.h"
#include "kzbuild/tool_io.h"

namespace kz::build {

// Copies a yaml-cpp tree into Nodes by recursion: Build makes one node, and AddMembers calls Build
// again for the keys and values of a mapping. The path sits behind one shared pointer that the
// nodes copy, so they can outlive the builder, which Load creates as a temporary.
class NodeBuilder {
public:
    explicit NodeBuilder(const std::string& path) : file_(std::make_shared<std::string>(path)) {}

    // An empty value has no place of its own, so it takes the place of what holds it.
    Node Build(const YAML::Node& source, int outerLine, int outerColumn, int depth) const {
        Node node;
        node.file_ = file_;
        // yaml-cpp counts lines and columns from 0, and a node without a place has line -1. The
        // mark (4, 2) is therefore reported as 5:3.
        const bool placed = !source.IsNull() && source.Mark().line >= 0;
        node.line_ = placed ? source.Mark().line + 1 : outerLine;
        node.column_ = placed ? source.Mark().column + 1 : outerColumn;
        // An alias to a node that contains it makes the tree endless. The root has depth 0, so
        // depth 64 passes and 65 fails.
        if (depth > kDeepestNesting) node.Fail("an alias contains itself");

        if (source.IsScalar()) {
            node.shape_ = Node::Shape::Scalar;
            node.scalar_ = source.Scalar();
            // yaml-cpp tags a scalar "!" when it is quoted or a block, and "?" when it is plain.
            node.quoted_ = source.Tag() == "!";
        } else if (source.IsSequence()) {
            node.shape_ = Node::Shape::List;
            for (const auto& item : source) {
                node.items_.push_back(Build(item, node.line_, node.column_, depth + 1));
            }
        } else if (source.IsMap()) {
            AddMembers(node, source, depth + 1);
        }
        return node;
    }

private:
    static constexpr int kDeepestNesting = 64;

    void AddMembers(Node& node, const YAML::Node& source, int depth) const {
        node.shape_ = Node::Shape::Mapping;
        std::set<std::string> seen;
        for (const auto& member : source) {
            Node key = Build(member.first, node.line_, node.column_, depth);
            // Keys are compared by their text, so a quoted key and the same key in plain style
            // collide. The place reported is that of the later one.
            if (!seen.insert(key.Source()).second) key.Fail("'" + key.Source() + "' comes twice");
            Node value = Build(member.second, key.line_, key.column_, depth);
            node.members_.push_back({std::move(key), std::move(value)});
        }
    }

    std::shared_ptr<const std::string> file_;
};

Node Node::Load(const std::string& path) {
    const std::optional<std::string> text = ReadSourceFile(path);
    if (!text) Stop(path, "cannot be read");
    try {
        // An empty document has no mark and takes the place 1:1.
        return NodeBuilder(path).Build(YAML::Load(*text), 1, 1, 0);
    } catch (const YAML::Exception& error) {
        Stop(path + ":" + std::to_string(error.mark.line + 1) + ":" +
                 std::to_string(error.mark.column + 1),
             error.msg);
    }
}

}  // namespace kz::build

// Stand-ins for what is declared but not written yet.

namespace kz {}  // namespace kz

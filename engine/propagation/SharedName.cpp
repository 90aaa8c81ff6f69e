#include "engine/propagation/SharedName.h"

#include <mutex>
#include <ostream>
#include <set>

namespace {

struct KeptNames {
    std::mutex lock;
    std::set<std::string, std::less<>> texts; ///< A set's elements stay where they are while others come.
};

/// Never destroyed, for objects of static lifetime may still read their names as the process ends.
KeptNames& keptNames() {
    static auto* const names = new KeptNames;
    return *names;
}

} // namespace

SharedName::SharedName(std::string_view text) {
    if (text.empty())
        return;
    KeptNames& names = keptNames();
    const std::scoped_lock held(names.lock);
    auto found = names.texts.find(text);
    if (found == names.texts.end())
        found = names.texts.emplace(text).first;
    m_text = &*found;
}

const std::string& SharedName::EmptyText() {
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& stream, const SharedName& name) {
    return stream << name.Text();
}

#include "engine/scene/TestPointNames.h"

#include "engine/propagation/TestPoint.h"

#include <array>
#include <charconv>
#include <limits>
#include <string_view>

TestPointNames::Census TestPointNames::TakeCensus() {
    return {TestPoint::testPointList().size(), SimObject::NamingCount()};
}

std::string TestPointNames::NextFree() {
    if (TakeCensus() != m_census) {
        m_taken.clear();
        for (const TestPoint* point : TestPoint::testPointList())
            m_taken.insert(point->GetName());
        m_lowestFree = 1;
    }
    constexpr std::string_view prefix = "testPoint";
    for (;; ++m_lowestFree) {
        // Written straight into the one text, as every point made asks for a name.
        std::array<char, std::numeric_limits<int>::digits10 + 2> digits;
        char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), m_lowestFree).ptr;
        std::string name;
        name.reserve(prefix.size() + static_cast<std::size_t>(end - digits.data()));
        name.append(prefix).append(digits.data(), end);
        if (!m_taken.contains(name))
            return name;
    }
}

void TestPointNames::Given() {
    ++m_lowestFree;
    m_census = TakeCensus();
}

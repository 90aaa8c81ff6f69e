#include "engine/scene/TestPointNames.h"

#include "engine/propagation/TestPoint.h"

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
    for (;; ++m_lowestFree) {
        std::string name = "testPoint" + std::to_string(m_lowestFree);
        if (!m_taken.contains(name))
            return name;
    }
}

void TestPointNames::Given() {
    ++m_lowestFree;
    m_census = TakeCensus();
}

#include "app/predict/ui/PlacedDialog.h"

#include <QShowEvent>

#include <map>

namespace {

std::map<const QMetaObject*, QPoint>& RememberedPositions() {
    static std::map<const QMetaObject*, QPoint> positions;
    return positions;
}

} // namespace

PlacedDialog::PlacedDialog(QWidget* centreOn, QWidget* parent) : QDialog(parent), m_centreOn(centreOn) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void PlacedDialog::done(int result) {
    if (isVisible())
        RememberedPositions()[metaObject()] = pos();
    QDialog::done(result);
}

void PlacedDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (const auto found = RememberedPositions().find(metaObject()); found != RememberedPositions().end())
            move(found->second);
        else if (m_centreOn)
            move(m_centreOn->mapToGlobal(m_centreOn->rect().center()) - QRect({}, frameSize()).center());
    }
    QDialog::showEvent(event);
}

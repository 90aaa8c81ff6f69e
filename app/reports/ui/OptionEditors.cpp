#include "app/reports/ui/OptionEditors.h"

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

OptionEditorWidget::OptionEditorWidget(const OptionSpec& option, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    setAutoFillBackground(true);
    constexpr int settleMs = 250;
    m_commitLater.setSingleShot(true);
    m_commitLater.setInterval(settleMs);
    connect(&m_commitLater, &QTimer::timeout, this, &OptionEditorWidget::Commit);

    switch (option.editor) {
    case OptionEditor::List:
    case OptionEditor::Bool:
    case OptionEditor::ImageList:
        AddChoiceEditor(option);
        break;
    case OptionEditor::Spin:
    case OptionEditor::Slider:
    case OptionEditor::Int:
        AddNumberEditor(option);
        break;
    default:
        AddTextEditor(option);
    }
}

void OptionEditorWidget::SetValue(const QString& value) {
    const QSignalBlocker notAnEdit(this);
    m_write(value);
}

bool OptionEditorWidget::eventFilter(QObject*, QEvent* event) {
    // What has been typed is stored already, so closing the editor alone would not take it back.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_write(m_textBeforeTyping);
        Commit();
    }
    return false;
}

void OptionEditorWidget::Commit() {
    if (signalsBlocked())
        return;
    // A long calculation handles events, and an arrow that is held down goes on stepping meanwhile.
    if (m_committing) {
        m_commitLater.start();
        return;
    }
    m_commitLater.stop();
    m_committing = true;
    const QPointer stillThere(this);
    emit Committed();
    if (stillThere)
        m_committing = false;
}

void OptionEditorWidget::AddTextEditor(const OptionSpec& option) {
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setReadOnly(option.editor == OptionEditor::SecondaryAPFilter);
    if (option.editor == OptionEditor::Float)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\d{0,4}([.,]\d*)?)"), edit));
    layout()->addWidget(edit);
    setFocusProxy(edit);
    connect(edit, &QLineEdit::editingFinished, this, &OptionEditorWidget::Commit);
    // Plain texts count as they are typed, so that Save never misses one. A file is not looked for until its name is
    // whole.
    if (option.editor == OptionEditor::String || option.editor == OptionEditor::Description)
        connect(edit, &QLineEdit::textEdited, this, &OptionEditorWidget::Commit);
    edit->installEventFilter(this);
    m_write = [this, edit](const QString& value) {
        if (edit->text() != value)
            edit->setText(m_textBeforeTyping = value);
    };
    m_read = [edit, isNumber = option.editor == OptionEditor::Float] {
        return isNumber ? edit->text().replace(',', '.') : edit->text();
    };

    if (option.editor == OptionEditor::String || option.editor == OptionEditor::Float)
        return;
    auto* button = new QToolButton;
    button->setText("...");
    button->setFocusPolicy(Qt::NoFocus);
    button->setShortcut(QKeySequence("Alt+Down"));
    layout()->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this] {
        Commit();
        emit ButtonClicked();
    });
}

void OptionEditorWidget::AddChoiceEditor(const OptionSpec& option) {
    auto* combo = new QComboBox;
    combo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    combo->setIconSize(LayoutPictureSize);
    for (const QString& choice : option.choices)
        combo->addItem(option.editor == OptionEditor::ImageList ? LayoutPicture(choice) : QIcon(), choice);
    // The list may be wider than the grid's column, but never so narrow that a choice is cut short. The list sits in
    // a frame of the combo box's own, which the box sizes to itself when it opens.
    QAbstractItemView& list = *combo->view();
    int widest = 0;
    for (const QString& choice : option.choices)
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(choice));
    const int room =
        2 * list.fontMetrics().height() + 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list.parentWidget()->setMinimumWidth(std::max(combo->sizeHint().width(), widest + room));
    layout()->addWidget(combo);
    setFocusProxy(combo);
    connect(combo, qOverload<int>(&QComboBox::activated), this, &OptionEditorWidget::Commit);
    m_write = [combo](const QString& value) {
        // A stored value that is none of the choices stays until the user picks one.
        combo->setPlaceholderText(value);
        combo->setCurrentIndex(combo->findText(value));
    };
    m_read = [combo] { return combo->currentIndex() < 0 ? combo->placeholderText() : combo->currentText(); };
}

void OptionEditorWidget::AddNumberEditor(const OptionSpec& option) {
    auto* spin = new QSpinBox;
    spin->setKeyboardTracking(false);
    if (option.editor == OptionEditor::Int)
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        spin->setRange(option.minimum, option.maximum);
    if (option.editor != OptionEditor::Spin)
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    layout()->addWidget(spin);
    setFocusProxy(spin);

    if (option.editor == OptionEditor::Slider) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(option.minimum, option.maximum);
        slider->setFocusPolicy(Qt::NoFocus);
        layout()->addWidget(slider);
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    }
    connect(spin, &QSpinBox::editingFinished, this, &OptionEditorWidget::Commit);
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this, live = option.editor == OptionEditor::Slider] {
        // An arrow's step waits: a map calculated before the button's release is seen would make the click repeat.
        if (live)
            Commit();
        else if (!signalsBlocked())
            m_commitLater.start();
    });
    m_write = [spin](const QString& value) { spin->setValue(value.toInt()); };
    m_read = [this, spin] {
        const QSignalBlocker alreadyCommitting(this);
        spin->interpretText();
        return QString::number(spin->value());
    };
}

QIcon LayoutPicture(const QString& layout) {
    const QString file = ":/icons/report/layout-" + layout.toLower().replace(' ', '-') + ".svg";
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

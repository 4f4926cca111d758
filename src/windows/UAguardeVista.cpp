/*
 * The please-wait window: a fixed, frameless, always-on-top 399x99 window with a background
 * picture, an emblem, a caption and a 0–100 segmented meter, centred on the primary screen.
 * Showing it sets the busy cursor once and resets the caption. Hiding or destroying it restores
 * the cursor once; cursorTrocado_ keeps the override pushes and pops paired. The global
 * frmAguardeVista points at the live window and is cleared when that window is destroyed.
 */
#include "windows/UAguardeVista.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "windows/MedidorSegmentado.h"
#include "windows/RecursosJanelas.h"

TfrmAguardeVista* frmAguardeVista = nullptr;

TfrmAguardeVista::TfrmAguardeVista(QWidget* pai)
    : QWidget(pai, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    CarregarRecursosJanelas();
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(399, 99);
    setAutoFillBackground(true);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, QColor(192, 220, 192));
    setPalette(cores);

    Img = new QLabel(this);
    Img->setGeometry(0, -1, 400, 100);
    Img->setAlignment(Qt::AlignCenter);
    Img->setPixmap(ImagemJanelas(QStringLiteral("aguarde_fundo"), {400, 100}));

    Image1 = new QLabel(this);
    Image1->setGeometry(0, -1, 76, 77);
    Image1->setScaledContents(true);
    Image1->setPixmap(ImagemJanelas(QStringLiteral("aguarde_emblema"), {76, 77}));

    // Tall enough for the two-line caption of the long step, centred on the line
    // where the one-line caption stands.
    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setGeometry(96, 22, 283, 46);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    lblCaption->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    PROGRESS = new MedidorSegmentado(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    PROGRESS->setGeometry(4, 78, 390, 16);
    PROGRESS->definirFaixa(0, 100);
    PROGRESS->definirCores(QColor(0, 128, 128), QColor(192, 220, 192), Qt::white);
    PROGRESS->definirFonteTexto(QFont(QStringLiteral("Tahoma"), 8));

    // Without a primary screen the window stays at its default position.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // Hidden first, so the cursor comes back whatever way the window goes.
    FormHide();
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves the current one registered.
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::definirLegenda(const QString& texto)
{
    QString linhas = texto;
    // "\r\n" is replaced first so it becomes one break, not two. For example, "Passo 1\r\nAguarde"
    // and "Passo 1\rAguarde" both show as two lines.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    linhas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblCaption->setText(linhas);
}

void TfrmAguardeVista::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    FormShow();
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento)
{
    FormHide();
    QWidget::hideEvent(evento);
}

void TfrmAguardeVista::FormShow()
{
    // The flag stops a second show without a hide from stacking another override cursor that a
    // single restore would not undo.
    if (!cursorTrocado_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorTrocado_ = true;
    }
    // Each show resets the caption, so a definirLegenda made before showing is lost; set the
    // caption after the window appears.
    lblCaption->setText(QStringLiteral("Aguarde..."));
}

void TfrmAguardeVista::FormHide()
{
    if (cursorTrocado_) {
        QApplication::restoreOverrideCursor();
        cursorTrocado_ = false;
    }
}

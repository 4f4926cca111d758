#pragma once

#include <QString>
#include <QWidget>

// The side bar: a teal strip with one open group, a caption bar over a body that
// holds the group's buttons.
class BarraLateral : public QWidget {
    Q_OBJECT

public:
    BarraLateral(const QString& tituloGrupo, QWidget* pai = nullptr);

    QString tituloGrupo() const { return titulo_; }
    // Where the group's buttons go (below the caption bar).
    QWidget* corpoGrupo() const { return corpo_; }

    static constexpr int ALTURA_TITULO = 23;
    static constexpr int ALTURA_GRUPO = 113;
    // The group grows with its buttons.
    void definirAlturaGrupo(int altura);
    int alturaGrupo() const { return alturaGrupo_; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    QRect retanguloGrupo() const;

    QString titulo_;
    QWidget* corpo_;
    int alturaGrupo_ = ALTURA_GRUPO;
};

// wizard/: the installation wizard TFo_Registrar, the program's main window. For now an empty
// window of the final caption and size; the pages come with the wizard itself.
#pragma once

#include <QWidget>

class TFo_Registrar : public QWidget {
    Q_OBJECT

public:
    explicit TFo_Registrar(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool mostrado_ = false;
};

extern TFo_Registrar *Fo_Registrar;

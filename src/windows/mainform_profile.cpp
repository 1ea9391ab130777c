// The daily temperature profile chart below the tabs.
#include "mainform.h"

#include "uiseams.h"

void Tmainform::ComboBox2Change() {
    aerolune::RunCommand(this, [this] { DrawProfile(); });
}

void Tmainform::DrawProfile() {}

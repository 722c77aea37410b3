#include "lookup/startup.h"

#include "forms/forms.h"
#include "lookup/form1.h"

namespace lookup {

void startProgram()
{
    forms::initialise();
    forms::Show<Form1>();
}

} // namespace lookup

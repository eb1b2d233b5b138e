// A data asset for the disguise props. It carries nothing yet: the scene props are described by
// their PropInteract component, and the kinds by PropType.
#pragma once

class Prop {};

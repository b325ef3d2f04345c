# The package is only the folder that holds the extension and its engine.
from .dynamics365 import *
from .dynamics365 import __doc__

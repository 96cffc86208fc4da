"""What the scripts' tests share: running their cases and leaving the case counts where the
test run collects them (see tests/support/TestMain)."""
import os
import sys
import unittest


def write_tally(result):
    folder, entry = os.environ.get('ZEZOV_TEST_TALLY'), os.environ.get('ZEZOV_TEST_ENTRY')
    if not folder or not entry:
        return
    failed = len(result.failures) + len(result.errors)
    with open(os.path.join(folder, entry.replace('/', '_') + '.tally'), 'w') as out:
        out.write('%s %d %d %d\n' % (entry, result.testsRun - failed - len(result.skipped),
                                     failed, len(result.skipped)))


def run(module):
    """Runs the cases of `module` (a test file run as a program) and exits with their result."""
    result = unittest.main(module=module, exit=False, verbosity=2).result
    write_tally(result)
    sys.exit(0 if result.wasSuccessful() else 1)

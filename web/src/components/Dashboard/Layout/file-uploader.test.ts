import { describe, expect, it } from 'vitest';
import { uploadFolder } from './FileUploader';

describe('the folder of a global upload', () => {
  it.each([
    [{ category: 'files', id: 'fold1' }, 'fold1'],
    [{ category: 'files' }, undefined],
    [{ category: 'tasks', id: 'task1' }, undefined],
    [{ category: 'docs', id: 'docsfolder' }, undefined],
    [{ id: 'x' }, undefined],
  ])('%o puts the file into %s', (params, folder) => {
    expect(uploadFolder(params)).toBe(folder);
  });
});

import { describe, expect, it, onTestFinished, vi } from 'vitest';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { ThemeProvider } from '../../../../vestrel';
import { fakeServer, ME, space, user, watchSignedInPage, wrapper } from '../../../../hooks/users/workspace-fixture';
import { placeholderFill } from '../../../basics/VirtualItems';
import { gridColumns } from '../../../../hooks/use-grid-columns';
import { DocsView, docLink } from './DocsView';
import { DOC_ICONS } from './Doc';
import { firstWord } from '../../../basics/SearchCover/first-word';

const SPACE = '5eed00000000000000000020';

describe('docs grid geometry', () => {
  it.each([
    [1027, 3],
    [1028, 4],
    [200, 1],
  ])('a grid %i px wide has %i columns', (width, columns) => {
    expect(gridColumns(width)).toBe(columns);
  });

  it.each([
    [7, 3, 5],
    [6, 3, 3],
    [0, 4, 4],
  ])('%i items in %i columns with more to load: %i placeholders', (items, columns, fill) => {
    expect(placeholderFill(items, columns)).toBe(fill);
  });

  it('a doc opens in the page\'s space, else its own, with its folder', () => {
    const doc = { id: 'w1', folder: { id: 'd1' }, project: { id: 'p2' } };
    expect(docLink(doc, SPACE)).toBe(`/${SPACE}/docs/d1/d/w1`);
    expect(docLink({ ...doc, folder: null }, undefined)).toBe('/p2/docs/d/w1');
    expect(docLink({ id: 'w1', folder: null, project: null }, undefined)).toBe('/overview/docs/d/w1');
  });

  it('fifty icons to pick from; the cover search starts from the first word', () => {
    expect(DOC_ICONS).toHaveLength(50);
    expect(new Set(DOC_ICONS).size).toBe(50);
    expect(firstWord('  Launch brief 2 ')).toBe('Launch');
    expect(firstWord(null)).toBe('');
  });
});

describe('the docs list', () => {
  watchSignedInPage();
  const wall = (id: string, title: string, author: Record<string, unknown> | null) => ({
    __typename: 'Wall', id, title, emoji: null, cover: null, shared: false, description: '[]', folder: null,
    project: { __typename: 'Project', id: SPACE }, author, updatedAt: new Date().toISOString(), deletedAt: null,
  });

  it('rows show each doc\'s author by first name (none without author) and open the doc', async () => {
    const server = fakeServer({ getUsers: () => [user(ME, 'Dana')], getProjects: () => [space(SPACE, 'Engineering', [ME])], getFolders: () => [] });
    const Wrapper = wrapper(server, `/${SPACE}/docs`);
    const docs = [
      wall('w1', 'Plan', { __typename: 'User', id: ME, firstname: 'Dana', lastname: 'Demo', profileImg: null }),
      wall('w2', 'Notes', null),
    ];
    // The virtual list draws what fits its box: give it one.
    const height = vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(600);
    const width = vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
    onTestFinished(() => {
      height.mockRestore();
      width.mockRestore();
    });
    render(
      <Wrapper>
        <ThemeProvider>
          <div style={{ height: 600 }}>
            <DocsView docs={docs as never} grid={false} createDoc={() => undefined} loadMoreDocs={async () => false} hasMore={false} loading={false} />
          </div>
        </ThemeProvider>
      </Wrapper>,
    );
    const rows = await screen.findAllByTestId('docs-doc');
    expect(rows.map((r) => r.getAttribute('data-title'))).toEqual(['Plan', 'Notes']);
    const authors = screen.getAllByTestId('doc-author');
    expect(authors[0]).toHaveTextContent('Dana');
    expect(authors[1].className).toContain('invisible');
    fireEvent.click(rows[1]);
    await waitFor(() => expect(server.location.pathname).toBe(`/${SPACE}/docs/d/w2`));
  });
});

describe('embedded doc', () => {
  it('runs the page in a sandbox that cannot navigate the app away', async () => {
    const { EmbeddedDoc } = await import('./EmbeddedDoc');
    render(<EmbeddedDoc url="https://docs.google.com/document/d/abc" />);
    const tokens = screen.getByTestId('embedded-doc').getAttribute('sandbox')?.split(' ') ?? null;
    expect(tokens).toEqual(expect.arrayContaining(['allow-scripts', 'allow-popups']));
    expect(tokens?.some((t) => t.startsWith('allow-top-navigation'))).toBe(false);
  });
});
